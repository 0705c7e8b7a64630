#pragma once

#include "engine/console_line_sink.h"
#include "engine/encoder_jobs.h"
#include "engine/job_seams.h"

#include <memory>
#include <optional>
#include <string>

class FileList;
class LameSettingsModel;
class JobWindow;
class TFormErrors;
class TFormProgress;
class TagPage;
struct RunState;

// Fills the job runner's seams with the program's parts: the file list, the LAME
// settings and the console runner, the progress window's log, the error-log window,
// the tag page and the main window's run display (through the window's JobWindow side).
// One file at a time it runs the encoder through the console runner with the progress
// window's per-line event; with several at once it watches all of them together and adds
// each file's lines to the log when the file ends.
class MainJobHost : public JobFileList,
                    public JobEncoder,
                    public OverwriteAnswerer,
                    public JobLineSink,
                    public JobErrorSink,
                    public JobTagger,
                    public JobDisplay,
                    private ConsoleLineSink,
                    private EncoderJobs::Listener {
public:
    struct Parts {
        JobWindow& window;
        FileList& list;
        LameSettingsModel& settings;
        TagPage& tags;
        TFormProgress& progress;
        TFormErrors& errors;
        RunState& state;
    };
    explicit MainJobHost(Parts parts);

    // JobFileList
    int rowCount() const override;
    bool isSelected(int row) const override;
    std::string fileName(int row) const override;
    std::string directory(int row) const override;
    void setResultCode(int row, const std::string& code) override;
    void removeSucceeded() override;
    void renumber() override;
    // JobEncoder
    std::string encodingParams() override;
    std::string decodingParams() override;
    int encoderSlots() const override;
    int startEncoder(const std::string& parameters, const std::string& inputPath,
                     const std::string& outputPath) override;
    Ended waitForEncoder() override;
    void stopEncoders() override;
    bool abortRequested() const override;
    bool abortAfterCurrentRequested() const override;
    // OverwriteAnswerer: the window's answerer
    QueryAnswer askOverwrite(const std::string& message) override;
    // JobLineSink
    void addLine(const std::string& line) override;
    void appendToLastLine(const std::string& text) override;
    // JobErrorSink
    void clearErrors() override;
    void addError(const std::string& message, const std::string& module,
                  const std::string& function) override;
    int errorCount() const override;
    void showErrors() override;
    // JobTagger
    bool addTag(const std::string& outputPath, int fileNo, bool encoderInfoOnly, int fileCount,
                const TTagRec& sourceTags) override;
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

private:
    // Every finished line goes to the progress window's per-line event.
    void lineFinished(int processId, const std::string& line) override;
    void idle() override;
    bool stopRequested() const override;
    // EncoderJobs::Listener
    void runningChanged() override;
    std::optional<int> niceValue() const;
    void notePriority(bool niceRefused);

    struct PendingRun {
        std::string parameters, inputPath, outputPath;
    };

    Parts m_parts;
    // The note for a priority the user may not raise, said at the end of the run.
    std::string m_priorityNote;
    // One file at a time: the run readied by startEncoder, made in waitForEncoder.
    PendingRun m_pending;
    // Several files at once: the running encoders, for the length of a conversion.
    std::unique_ptr<EncoderJobs> m_jobs;
    int m_finishedCount = 0;
};
