#pragma once

#include "controls/button_ex.h"
#include "engine/output_plan.h"
#include "engine/run_events.h"
#include "engine/run_options.h"
#include "i18n/qt_translations.h"
#include "settings/lame_settings_model.h"
#include "settings/lame_settings_observer.h"
#include "shell/desktop_integration.h"
#include "shell/help_topics.h"
#include "shell/program_settings.h"
#include "util/program_paths.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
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
class LanguageMenu;
class MainActions;
class MainDialogs;
class MainFileCommands;
class ConversionController;
class OverwriteAnswerer;
class MainToolBar;
class OptionsPage;
class TFormErrors;
class TFormProgress;
class TProgressPanel;
class TTrayIcon;
class TagPage;
struct ScriptInput;
struct TIniListItem;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QuitSignals;
class RunSummaryBar;
class SelectionCountHint;
class UrlOpener;

// The main window: file list, settings pages, tag page, options and the commands. It
// binds its controls to the core objects that own the rules and forwards to them.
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
    // A termination signal (SIGTERM, SIGINT) or the session's end runs the close
    // sequence, after aborting a conversion in progress. Installs the signal handlers.
    void handleQuitRequests();

    // The progress and error-log windows, created after this one; conversions need them.
    void setCompanionWindows(TFormProgress* progress, TFormErrors* errors);
    // Who answers the question before an existing output is overwritten.
    void setOverwriteAnswerer(OverwriteAnswerer* answerer);
    void setUrlOpener(UrlOpener* opener);
    void setDialogs(MainDialogs* dialogs);

    void LoadInfoFromIni();
    void SaveInfoToIni();
    // Captions of the current language. Without a language file the built-in defaults
    // are shown, except on the first run (no settings file), which keeps the window's
    // own texts.
    void LoadStrings();
    void PrepareLangIniList();
    // Chooses the language at start: the first run follows the user's locale.
    void InitLang();
    void LangMenuClick(QObject* sender);
    const TIniListItem* GetCurrentLangItem() const;
    // The file dialogs' filters from the current language file.
    void InitFilters();
    void InitActions();
    void AppHelp();
    void FormResize();

    bool isExpertMode() const;
    // The language file named by the settings file (empty when none exists), and the one
    // checked in the Language menu, which the next close writes.
    const std::string& lamePath() const { return m_lamePath; }
    int encoderSlots() const;
    const ProgramPaths& paths() const { return m_paths; }
    // What a script of the selected rows is made from: paths, parameters, planned outputs
    // and its texts in the current language.
    ScriptInput scriptInput() const;
    // The program settings as the controls show them now.
    ProgramSettings currentProgramSettings() const;
    // The help context of the page shown now.
    int helpContext() const;
    // Whether a conversion is in progress.
    bool converting() const;
    // The option controls as a conversion reads them.
    RunOptions jobOptions() const;
    // During a conversion the settings area, "Encode / Decode" and "Exit" are disabled.
    void setConversionBusy(bool busy);
    // Shows the progress panel at the bottom of the window.
    void showProgressPanel();
    void setTrayHint(const std::string& hint);
    void showRunSummary(const std::string& summary, const std::string& outputFolder);
    RunSummaryBar* summaryBar() const { return m_summaryBar; }
    FileList& fileList() { return *m_fileList; }
    FileIntake& fileIntake() { return *m_intake; }
    TagPage* tagPage() const { return m_tagPage; }
    // The text of the last failure that kept the window open at close.
    const std::string& lastCloseError() const { return m_lastCloseError; }

    MainActions* actions() const { return m_actions; }
    // The LAME settings the window shows; builders and the settings files read them.
    LameSettingsModel& lameSettings() { return m_lameSettings; }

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
    // Ends the program without the close sequence ("Terminate application", removing the
    // "Open with" entry): a conversion in progress is aborted first, its encoders
    // stopped and its partial outputs removed; then programEndRequested(status).
    void endProgram(int status);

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
    // The close sequence; false when a failure keeps the window open.
    bool FormClose();
    // A request from the system (signal, session end) to quit.
    void requestQuit();
    void closeWindow();
    void applyProgramSettings(const ProgramSettings& settings);
    void setTagSwitches(bool autoNumbering, bool addEncoderInfo, bool addTag);
    void setLamePath(const std::string& path);
    // The interlocks of the pages outside the LAME settings: output folder and tag page.
    void otherPagesInterlocks();
    void runConversion(bool reencoding);
    // What the window does when a run has ended: the list, the windows, the settings'
    // "Close application after encoding" and "Auto-close progress window".
    void runEnded(const RunSummary& summary);
    // Abort of the running conversion: encoders stopped, an open question withdrawn.
    void abortConversion();
    // The application's handler for an exception that escaped a command.
    void reportException();
    // Puts a failed command's message in the error log and shows it.
    void reportFailure(const std::string& message, const char* function = "FileList");
    // The fields each file's tag gets, as the tag page composes them.
    OutputPlan::TagsOf fileTags() const;
    // The output the first selected row would get in a run started now ("" for none).
    std::string firstPlannedOutput() const;

    void actSetExpertModeExecute();
    void actSetSimpleModeExecute();
    void actSwitchModeExecute();
    // After a language switch: main window, progress window, error log, query dialog.
    void reloadCaptions();
    void showModePage(QWidget* shown, QWidget* hidden, QAction* otherModeCommand);
    void actShowHideToolBarExecute();
    void actMinimizeToTrayExecute();
    void toggleWindow(QWidget* window);
    void actDefaultSettingsExecute();
    void restoreDefaultSettings();
    void actDefaultLAMESettingsExecute();
    void actLoadPresetExecute();
    void loadPreset(const QString& chosen);
    void actSavePresetExecute();
    void lameSettingsReplaced(const LameSettings& settings) override;
    void lameSettingsChanged() override;
    void btnBrowseOutDirClick();
    void btnBrowseLameExeClick();
    void edLameExeChange();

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
    QuitSignals* m_quitSignals = nullptr;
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
    LanguageMenu* m_languages = nullptr;
    // Qt's own dialogs speak the language of the captions.
    QtTranslations m_qtTranslations;
    TFormProgress* m_progressWindow = nullptr;
    TFormErrors* m_errorsWindow = nullptr;
    OverwriteAnswerer* m_answerer = nullptr;
    std::unique_ptr<ConversionController> m_conversion;
    // Values of the settings file that no control shows (the hidden options).
    ProgramSettings m_settings;
    std::string m_lamePath;
    std::string m_helpFile;
    std::string m_langFile;
    // Starting folders of the file dialogs.
    QString m_presetsDialogFolder;
    QString m_programDialogFolder;
    QString m_lameExeDialogFolder;
    bool m_closeDone = false;
    bool m_closeAfterRun = false;
    // endProgram was asked during a conversion: the status to end with once it ended.
    std::optional<int> m_endAfterRun;
    // The system asked to quit: a failed save no longer keeps the window open.
    bool m_quitRequested = false;
    std::string m_lastCloseError;
};
