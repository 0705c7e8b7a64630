#pragma once

#include "engine/job_runner.h"

#include "engine/encoder_pool.h"
#include "engine/job_seams.h"
#include "shell/desktop_notifier.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FileList;
class LangIni;
class LameSettingsModel;
class JobWindow;
class TFormErrors;
class TFormProgress;
class TagPage;
struct RunState;

// Fills the job runner's seams with the program's parts: the file list, the LAME
// settings and the encoder pool, the progress window's log, the error-log window, the
// tag page and the main window's run display (through the window's JobWindow side).
// One file at a time every encoder line goes to the progress window's per-line event;
// with several at once each file's lines (the encoder's, then its result and tag lines) are
// kept apart and added to the log in the order of the list: a file's block waits until
// the files before it have ended. The "File :" gauge then shows the oldest running file,
// the one whose block comes next.
class MainJobHost : public JobFileList,
                    public JobEncoder,
                    public JobLineSink,
                    public JobErrorSink,
                    public JobTagger,
                    public JobDisplay,
                    private EncoderPool::Listener {
public:
    struct Parts {
        JobWindow& window;
        FileList& list;
        LameSettingsModel& settings;
        TagPage& tags;
        TFormProgress& progress;
        TFormErrors& errors;
        RunState& state;
        const LangIni& lang;
    };
    explicit MainJobHost(Parts parts);

    // Abort: every encoder is stopped at once.
    void abort();

    // JobFileList
    int rowCount() const override;
    bool isSelected(int row) const override;
    std::string fileName(int row) const override;
    std::string directory(int row) const override;
    void setResultCode(int row, const std::string& code) override;
    void removeSucceeded() override;
    void renumber() override;
    // JobEncoder
    int encoderSlots() const override;
    Started startEncoder(const ConversionFile& file, const std::string& partialOutput,
                         JobEncoder::Listener& listener) override;
    void stopEncoders() override;
    std::vector<std::string> lastLines(int job, std::size_t count) const override;
    bool abortRequested() const override;
    bool abortAfterCurrentRequested() const override;
    // JobLineSink
    void addLine(const std::string& line) override;
    void appendToLastLine(const std::string& text) override;
    void setLineOwner(int job) override;
    // JobErrorSink
    void clearErrors() override;
    void addError(const std::string& message, const std::string& module,
                  const std::string& function) override;
    int errorCount() const override;
    void showErrors() override;
    void encoderNotStarted(std::exception_ptr failure) override;
    // JobTagger
    bool tagsKind(const std::string& input) const override;
    bool addTag(const std::string& partialOutput, const std::string& output, int fileNo,
                bool encoderInfoOnly, int fileCount, const TTagRec& sourceTags) override;
    TTagRec tagFields(const TTagRec& sourceTags, const std::string& placeholderPath, int fileNo,
                      int fileCount) const override;
    // JobDisplay
    void beginRun(bool progressInNewWindow, int fileCount) override;
    void setBusy(bool busy) override;
    void setCurrentFile(int fileNo, bool decoding) override;
    void setFileCaption(const std::string& caption) override;
    void clearOutputLines() override;
    void setFinishedCount(int finished) override;
    void endRun(const std::string& closeCaption) override;
    void exitApplication() override;
    void hideProgressWindow() override;
    void initActions() override;
    void runSummary(const std::string& summary, const std::string& outputFolder) override;
    void runFinished() override;

    // The playing time of an input: raw PCM from its size and the raw-input settings,
    // every other kind from its headers.
    std::optional<double> inputSeconds(const std::string& path) const;
    // The playing time of the audio input really holds, decoded and counted (raw PCM from
    // its size).
    std::optional<double> countedSeconds(const std::string& input) const;
    // The run's view of the files, through the above.
    JobRunner::FileFacts fileFacts() const;

private:
    struct Job {
        JobEncoder::Listener* listener = nullptr;
        std::string fileName;
        bool decoding = false;
        int percent = 0;
        std::vector<std::string> lines; // with several at once: the file's own lines
    };
    // One file's lines in the log, or lines of no running file (job -1) that came after
    // blocks still waiting.
    struct LogBlock {
        int job = -1;
        std::vector<std::string> lines;
        bool ended = false;
    };
    LogBlock* logBlockOf(int job);
    // Adds the blocks at the front whose files have ended to the log.
    void flushLogBlocks();
    // EncoderPool::Listener
    void encoderLine(int job, const std::string& line) override;
    void decoderFailed(int job, const std::vector<std::string>& reason) override;
    void encoderEnded(int job, std::uint32_t exitCode) override;
    void runningChanged();
    void notePriority(bool niceRefused);

    Parts m_parts;
    EncoderPool m_pool;
    std::map<int, std::unique_ptr<Job>> m_jobs;
    // The words of the decoders that failed, until their jobs' ends are handled.
    std::map<int, std::vector<std::string>> m_decoderReasons;
    // The last lines of the encoder of each job that has just ended, its own words for a
    // failure ("Error writing mp3 output" on a full disk).
    std::map<int, std::vector<std::string>> m_encoderReasons;
    static constexpr std::size_t ReasonLines = JobRunner::ReasonLines;
    // The note for a priority the user may not raise, said at the end of the run.
    std::string m_priorityNote;
    int m_finishedCount = 0;
    std::deque<LogBlock> m_logBlocks;
    int m_lineOwner = -1;
    // Taken when a run begins: whether its files run several at once.
    bool m_severalAtOnce = false;
    // Tells of a run's end while no window of the program is active.
    DesktopNotifier m_notifier;
};
