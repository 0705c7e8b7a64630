#pragma once

#include "controls/button_ex.h"
#include "settings/lame_settings_model.h"
#include "settings/lame_settings_observer.h"
#include "shell/desktop_integration.h"
#include "shell/help_topics.h"
#include "util/program_paths.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AboutPage;
class CommandLineView;
class ExpertAdvancedPage;
class ExpertBasicPage;
class SettingsBinder;
class SimplePage;
class DesktopIntegrationActions;
class FileIntake;
class FileList;
class LangIni;
class FileListView;
class InOutPage;
class LanguageCommands;
class MainActions;
class MainDialogs;
class MainFileCommands;
class BrowseCommands;
class CloseSequence;
class ConversionCommands;
class OverwriteAnswerer;
class MainToolBar;
class MainWindowSettings;
class OptionsPage;
class TFormErrors;
class TFormProgress;
class TProgressPanel;
class TTrayIcon;
class TagPage;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class RunSummaryBar;
class SelectionCountHint;
class UrlOpener;

// The main window: file list, settings pages, tag page, options, bars and tray. It binds
// its controls to the core objects that own the rules and forwards to them; its program
// settings, languages, conversion, preset and path commands and its close sequence are
// parts of their own that reach the controls through it. MainWindowAssembly builds it
// with its companion windows.
class TFormMain : public QMainWindow, private LameSettingsObserver {
    Q_OBJECT
public:
    // Builds the window and its pages; nothing is read or written yet. The window shows
    // its texts from lang and opens the language file the settings or the menu choose in it.
    TFormMain(const ProgramPaths& paths, LangIni& lang, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The start step: makes the program's folders, reads the tag page's lists, the
    // program settings, the last run's LAME settings and the language file.
    void start();

    // The progress and error-log windows, created after this one; conversions need them.
    void setCompanionWindows(TFormProgress* progress, TFormErrors* errors);
    // Who answers the question before an existing output is overwritten.
    void setOverwriteAnswerer(OverwriteAnswerer* answerer);
    void setUrlOpener(UrlOpener* opener);
    void setDialogs(MainDialogs* dialogs);

    // ---- the parts the window is assembled from ----
    MainWindowSettings& windowSettings() { return *m_windowSettings; }
    LanguageCommands& languageCommands() const { return *m_languageCommands; }
    ConversionCommands& conversionCommands() { return *m_conversionCommands; }
    CloseSequence& closeSequence() { return *m_closeSequence; }
    BrowseCommands& browseCommands() { return *m_browseCommands; }
    MainFileCommands& fileCommands() { return *m_fileCommands; }
    MainActions* actions() const { return m_actions; }
    SettingsBinder& binder() { return *m_binder; }
    SelectionCountHint& selectionHint() { return *m_selectionHint; }
    RunSummaryBar* summaryBar() const { return m_summaryBar; }
    FileList& fileList() { return *m_fileList; }
    FileIntake& fileIntake() { return *m_intake; }
    TagPage* tagPage() const { return m_tagPage; }
    // The LAME settings the window shows; builders and the settings files read them.
    LameSettingsModel& lameSettings() { return m_lameSettings; }
    // The dialogs the window's commands open.
    MainDialogs& dialogs() { return *m_dialogs; }
    // The progress and error-log windows; none before the companion windows are set.
    TFormProgress* progressWindow() const { return m_progressWindow; }
    TFormErrors* errorsWindow() const { return m_errorsWindow; }
    const ProgramPaths& paths() const { return m_paths; }

    // ---- what the window shows ----
    // The LAME executable in use: the options page, the About page and every run show it.
    const std::string& lamePath() const { return m_lamePath; }
    void setLamePath(const std::string& path);
    int encoderSlots() const;
    bool isExpertMode() const;
    void actSetExpertModeExecute();
    void actSetSimpleModeExecute();
    void setTagSwitches(bool autoNumbering, bool addEncoderInfo, bool addTag);
    // The help context of the page shown now.
    int helpContext() const;
    void AppHelp();
    void InitActions();
    void FormResize();
    // Whether a conversion is in progress.
    bool converting() const;
    // During a conversion the settings area, "Encode / Decode" and "Exit" are disabled.
    void setConversionBusy(bool busy);
    // Shows the progress panel at the bottom of the window.
    void showProgressPanel();
    void setTrayHint(const std::string& hint);
    void showRunSummary(const std::string& summary, const std::string& outputFolder);
    // The application's handler for an exception that escaped a command.
    void reportException();
    // Puts a failed command's message in the error log and shows it.
    void reportFailure(const std::string& message, const char* function = "FileList");

    QTabWidget* pc;
    InOutPage* tsInOut;
    QWidget* tsExpert;
    QTabWidget* pcLame;
    QWidget* tsLameBasic;
    QWidget* tsLameAdvanced;
    QWidget* pnCL; // the command-line view's place below pcLame
    QWidget* tsSimple;
    QWidget* tsTag;
    OptionsPage* tsOptions;
    AboutPage* tsAbout;
    MainToolBar* pnMenu;
    TProgressPanel* pnProgress;
    FileListView* lvFiles;
    QWidget* pnBottom;
    TButtonEx* btnMinimizeToTray;
    QCheckBox* chClose;
    QPushButton* btnEncode;
    TTrayIcon* ti;

public slots:
    // Names handed over by a second instance: the window comes to the front and the
    // names join the pending-file queue.
    void receiveHandOff(const std::vector<std::string>& names);
    // Shows the window again, whether hidden to the tray or minimized, and brings it to
    // the front; during a conversion the progress window comes back too.
    void bringToFront();

signals:
    // The close sequence has run; the program's entry ends the application.
    void closed();
    // The program's entry ends the application's event loop with status.
    void programEndRequested(int status);
    // A conversion has ended, every step of its end done.
    void conversionEnded();

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void buildPages();
    void buildBars();
    void connectCommands();
    // The interlocks of the pages outside the LAME settings: output folder and tag page.
    void otherPagesInterlocks();

    void actSwitchModeExecute();
    void showModePage(QWidget* shown, QWidget* hidden, QAction* otherModeCommand);
    void actShowHideToolBarExecute();
    void actMinimizeToTrayExecute();
    void toggleWindow(QWidget* window);
    void lameSettingsReplaced(const LameSettings& settings) override;
    void lameSettingsChanged() override;

    ProgramPaths m_paths;
    LangIni& m_lang;
    LameSettingsModel m_lameSettings;
    MainActions* m_actions = nullptr;
    RunSummaryBar* m_summaryBar = nullptr;
    SelectionCountHint* m_selectionHint = nullptr;
    std::unique_ptr<UrlOpener> m_ownOpener;
    UrlOpener* m_opener = nullptr;
    std::unique_ptr<MainDialogs> m_ownDialogs;
    MainDialogs* m_dialogs = nullptr;
    FileList* m_fileList = nullptr;
    FileIntake* m_intake = nullptr;
    TagPage* m_tagPage = nullptr;
    SimplePage* m_simplePage = nullptr;
    ExpertBasicPage* m_basicPage = nullptr;
    ExpertAdvancedPage* m_advancedPage = nullptr;
    CommandLineView* m_commandLine = nullptr;
    SettingsBinder* m_binder = nullptr;
    MainFileCommands* m_fileCommands = nullptr;
    DesktopIntegration m_desktop;
    DesktopIntegrationActions* m_desktopActions = nullptr;
    std::unique_ptr<LanguageCommands> m_languageCommands;
    TFormProgress* m_progressWindow = nullptr;
    TFormErrors* m_errorsWindow = nullptr;
    ConversionCommands* m_conversionCommands = nullptr;
    CloseSequence* m_closeSequence = nullptr;
    BrowseCommands* m_browseCommands = nullptr;
    std::unique_ptr<MainWindowSettings> m_windowSettings;
    std::string m_lamePath;
};
