#pragma once

#include "engine/conversion_session.h"
#include "engine/encoder_command.h"
#include "engine/overwrite_answerer.h"
#include "engine/run_events.h"
#include "shell/desktop_notifier.h"
#include "tagging/template_tag_store.h"

#include <QObject>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FileList;
class LangIni;
class LameSettingsModel;
class PoolLauncher;
class TFormErrors;
class TFormProgress;
class TagPage;

// Connects the main window's views to its conversion session: the file list's result
// codes, the progress window (or the window's progress panel) with its log, the error-log
// window and the overwrite questions. One file at a time the progress window mirrors the
// encoder's console; with several at once each file's lines (the encoder's, then its result
// and tag lines) are kept apart and added to the log in the order of the list: a file's block
// waits until the files before it have ended. The "File :" gauge then shows the oldest
// running file, the one whose block comes next. What the main window itself shows it learns
// from this object's signals.
class ConversionController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        FileList& list;
        LameSettingsModel& settings;
        TagPage& tags;
        TFormProgress& progress;
        TFormErrors& errors;
        const LangIni& lang;
        std::string lamePath;
        std::string decoderPath;
    };
    explicit ConversionController(Parts parts, QObject* parent = nullptr);
    ~ConversionController() override;

    // Starts a run of plan, shown in the progress window or in the main window's panel.
    void start(RunPlan plan, bool progressInNewWindow);
    // Abort: every encoder is stopped at once.
    void abort();
    bool isRunning() const { return m_session->isRunning(); }
    void setLamePath(const std::string& path) { m_parts.lamePath = path; }
    // Asks the run's questions; none: an existing output is kept.
    void setAnswerer(OverwriteAnswerer* answerer) { m_answerer = answerer; }

    // The playing time of an input: raw PCM from its size and the raw-input settings,
    // every other kind from its headers.
    std::optional<double> inputSeconds(const std::string& path) const;
    // The playing time of the audio input really holds, decoded and counted (raw PCM from
    // its size).
    std::optional<double> countedSeconds(const std::string& input) const;

signals:
    // A run begins (true) or has ended (false).
    void busyChanged(bool busy);
    // The run is shown in the main window's progress panel.
    void progressPanelShown();
    // The file caption while a file runs, the program's title after the run.
    void trayHintChanged(const std::string& hint);
    // The run is over: its log is complete and saved.
    void runEnded(const RunSummary& summary);

private:
    // One file's lines in the log, or lines of no running file (job -1) that came after
    // blocks still waiting.
    struct LogBlock {
        int job = -1;
        std::vector<std::string> lines;
        bool ended = false;
    };
    struct Job {
        std::string fileName;
        bool decoding = false;
        int percent = 0;
        std::vector<std::string> console;
    };
    EncoderCommand commandFor(const ConversionFile& file, const std::string& partial) const;
    void runStarted(int fileCount, int encoderSlots);
    void fileStarted(const FileStart& file);
    void consoleChanged(int job, const std::vector<std::string>& console);
    void closeConsole(int job);
    void logLine(int job, const std::string& line);
    void fileFinished(const FileResult& result);
    void askOverwrite(int question, const std::string& message);
    void askExisting(int question, const std::string& message);
    void runFinished(const RunSummary& summary);
    LogBlock* logBlockOf(int job);
    // Adds the blocks at the front whose files have ended to the log.
    void flushLogBlocks();
    void runningChanged();

    Parts m_parts;
    TemplateTagStore m_tagStore;
    // The raw-input settings of the run, taken at its start: files are checked away from
    // the window's thread.
    struct RawInput {
        bool on = false;
        double kiloHertz = 0;
        double bits = 0;
    } m_rawInput;
    std::unique_ptr<PoolLauncher> m_launcher;
    std::unique_ptr<ConversionSession> m_session;
    OverwriteAnswerer* m_answerer = nullptr;
    std::map<int, Job> m_jobs;
    std::deque<LogBlock> m_logBlocks;
    int m_finishedCount = 0;
    int m_fileCount = 0;
    // Taken when a run begins: whether its files run several at once.
    bool m_severalAtOnce = false;
    // Tells of a run's end while no window of the program is active.
    DesktopNotifier m_notifier;
};
