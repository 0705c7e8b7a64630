#pragma once

#include "controls/button_ex.h"
#include "engine/gauge_refresh.h"

#include <QDialog>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QWidget;
class TProgressPanel;
class TRunningFilesView;
class LangIni;

// The progress window: the encoder's console mirror and the file and total gauges, kept
// in step with the main window's progress panel, and the two ways to stop a run.
class TFormProgress : public QDialog {
    Q_OBJECT
public:
    TFormProgress(const LangIni& lang, std::string lastOperationFile, QWidget* parent = nullptr);

    // The file whose encoder's console the window mirrors now: its place in the run and
    // whether it is decoded. Its output starts anew.
    void setFile(int fileNo, bool decoding);
    // The encoder's console so far, as a console window shows it (the newest line last):
    // mirrors it without the encoder's warnings about amplification and moves the gauges.
    // It never lets an error escape.
    void showConsole(const std::vector<std::string>& console);
    // The mirrored console of the current file, and how many times it changed.
    const std::vector<std::string>& console() const { return m_run.console; }
    int consoleChanges() const { return m_run.changes; }
    // Whether a run is in progress: the window then refuses to close.
    bool converting() const { return m_run.converting; }
    void SetFileProgress(int percent);
    // Shows at once the progress a refresh still holds back (the end of a run).
    void showProgressNow();
    void SetTotalProgress(int filePercent);
    void LoadStrings();
    // A run of fileCount files begins (0: a batch run, whose total gauge follows its file).
    void BeginEncoding(int fileCount = 0);
    // The run has ended; after an Abort the gauges stay where the run stopped.
    void EndEncoding(bool aborted = false);
    // The run has ended and the window shows it as it stands (a batch run's end).
    void markRunEnded() { m_run.converting = false; }
    // With several files at once, both displays show a line per running file above the
    // total gauge; the file gauge shows the one its caller follows (SetFileProgress).
    void clearRunningFiles();
    void showRunningFiles(const std::vector<std::pair<std::string, int>>& files, int total);

    // The memo shows at most this many of the last lines.
    static constexpr std::size_t MaxMemoLines = 10000;
    // Adds a line below the console mirror ("OK", the closing lines of a run).
    void addMemoLine(const std::string& line);
    // Adds text at the end of the memo's last line.
    void appendToLastMemoLine(const std::string& text);
    // Every line of the memo, also those it no longer shows; the run's saved log.
    const std::vector<std::string>& memoLines() const;

    // The main window's panel, which shows the same gauges and shares the abort actions.
    void setMainPanel(TProgressPanel* panel);
    TProgressPanel* mainPanel() const { return m_mainPanel; }
    // btnMinimizeToTray runs the main window's "Minimize to tray" command.
    void bindMinimizeToTray(QAction* minimizeToTray);
    // The number of selected files; "Abort after current file" is offered for more than one.
    void setSelectedCountSource(std::function<int()> source);

    QPlainTextEdit* me;
    QWidget* pnProgress;
    TRunningFilesView* pnRunningFiles;
    QProgressBar* pbFile;
    QProgressBar* pbTotal;
    QLabel* lblFile;
    QLabel* lblTotal;
    QWidget* pnButtons;
    TButtonEx* btnMinimizeToTray;
    TButtonEx* btnAbortA;
    TButtonEx* btnAbort;
    QAction* actAbort;
    QAction* actAbortA;
    QAction* actEsc;

signals:
    // Abort was chosen during a run: the running encoders are to stop at once.
    void abortChosen();
    // "Abort after current file" was chosen: the files running now finish, no other starts.
    void abortAfterCurrentChosen();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc and the close box are refused while a run is in progress.
    void reject() override;

private:
    void actAbortExecute();
    void actAbortAExecute();
    void actEscExecute();
    // A run's start and end: shown at once.
    void setGauges(int file, int total);
    void setTotalGauges(int total);
    // Moves this window's gauge and its twin on the main panel.
    void moveGauges(QProgressBar* own, QProgressBar* TProgressPanel::*twin, int value, bool now);
    void setAbortAColour(const QColor& colour);
    void fitAbortAButtons();
    void refreshMemo();
    void mirror(const std::vector<std::string>& console);
    void clearMemo();

    // The run the window shows.
    struct Run {
        bool converting = false;
        bool decoding = false; // the current file is decoded to WAV
        int fileNo = 0;        // 1-based place of the current file in the run
        int fileCount = 0;     // files in the run; 0 in batch runs
        int changes = 0;       // console changes received for the current file
        std::vector<std::string> console;
        std::size_t linesTaken = 0; // lines of the encoder's console that are final here
        std::size_t finalLines = 0; // lines of console made of them
    };

    Run m_run;
    const LangIni& m_lang;
    std::string m_lastOperationFile;
    TProgressPanel* m_mainPanel = nullptr;
    std::function<int()> m_selectedCount;
    std::vector<std::string> m_log; // every line of the memo
    std::size_t m_mirrored = 0;     // encoder lines mirrored at the start of m_log
    bool m_newOutput = false;       // a new file's output began since the last refresh
    GaugeRefresh m_gauges;
};
