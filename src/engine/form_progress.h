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
struct RunState;

// The progress window: the encoder's console mirror and the file and total gauges, kept
// in step with the main window's progress panel, and the two ways to stop a run.
class TFormProgress : public QDialog {
    Q_OBJECT
public:
    TFormProgress(RunState& state, const LangIni& lang, std::string lastOperationFile,
                  QWidget* parent = nullptr);

    // The per-line event of the encoder: mirrors the output and moves the gauges. It
    // never lets an error escape.
    void conev(int processId, const std::string& line);
    RunState& runState() const { return m_state; }
    // What Abort does besides setting the run state's flag: stop the running encoders.
    void setAbortHandler(std::function<void()> handler);
    void SetFileProgress(int percent);
    // Shows at once the progress a refresh still holds back (the end of a run).
    void showProgressNow();
    void SetTotalProgress(int filePercent);
    void LoadStrings();
    void BeginEncoding();
    void EndEncoding();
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
    void removeNewAmplificationLines();
    void clearMemo();

    RunState& m_state;
    const LangIni& m_lang;
    std::string m_lastOperationFile;
    TProgressPanel* m_mainPanel = nullptr;
    std::function<int()> m_selectedCount;
    std::function<void()> m_abortHandler;
    std::vector<std::string> m_log; // every line of the memo
    std::size_t m_mirrored = 0;     // encoder lines mirrored at the start of m_log
    std::size_t m_checkedLines = 0; // encoder lines looked at for amplification warnings
    bool m_newOutput = false;       // a new file's output began since the last refresh
    GaugeRefresh m_gauges;
};
