#pragma once

#include "engine/conversion_file.h"
#include "engine/file_finisher.h"
#include "engine/run_answers.h"
#include "engine/run_captions.h"
#include "engine/run_events.h"
#include "engine/run_options.h"
#include "engine/run_report.h"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class EncoderLauncher;
class TagStore;

// What a run is to do, as its view planned it.
struct RunPlan {
    std::vector<ConversionFile> files;
    RunOptions options;
    // Every file becomes a new "_NEW.mp3" with only the encoder's note in its tag.
    bool reencoding = false;
    // The files are rows of the file list: each is converted only if this still says so
    // when its turn comes, and the outputs there before the run are asked about once,
    // before the first file starts. Empty: every file is converted, and an existing output
    // is asked about in its file's turn.
    std::function<bool(int row)> stillSelected;
    int fileCount = 0; // as captions and tags count the files
    // The log's note when an encoder had to start at this process's own priority.
    std::string priorityNote;
    // The clock reading the elapsed time counts from, when the first encoder was started
    // before the run.
    std::optional<std::int64_t> startedAt;
};

// A conversion run, driven by the application's event loop: one encoder job per file,
// started in order, with the overwrite question, the finishing of each new file
// (FileFinisher) and the run's summary. The window's runs and the batch run go through it;
// what differs comes in the plan. With several encoder slots, files run at once; each keeps
// its number (its tag number), its question (asked before it starts, one at a time) and its
// result, and files that meet (see FileConflicts) run one after the other. Its views
// follow it by its signals and drive it by its commands; an answer or an encoder's end is
// taken from the event loop, never from inside another call.
class ConversionSession : public QObject {
    Q_OBJECT
public:
    // Milliseconds from any fixed point, for the elapsed time.
    using Clock = std::function<std::int64_t()>;

    ConversionSession(EncoderLauncher& encoders, TagStore& tags,
                      RunCaptions captions = RunCaptions(), Clock clock = {},
                      FileFinisher::Facts facts = {}, QObject* parent = nullptr);

    // Starts a run. Does nothing while a run is going.
    void start(RunPlan plan);
    // Stops every encoder at once and withdraws an open question: nothing more is converted.
    void abort();
    // The files running now finish; no other starts.
    void abortAfterCurrent();
    // The answer to the question of that number; one to a withdrawn question is ignored.
    void answer(int question, QueryAnswer choice);
    void answer(int question, ExistingAnswer choice);

    // Runs the finishing of a file (FileFinisher) and returns at once. By default a thread
    // of the session's own runs it, one file at a time per encoder slot, so the window
    // never waits for the disk.
    using Worker = std::function<void(std::function<void()> task)>;
    void setWorker(Worker worker) { m_worker = std::move(worker); }

    bool isRunning() const { return m_running; }
    bool isReencoding() const { return m_plan.reencoding && m_running; }
    bool abortRequested() const { return m_abort; }

    // How many existing outputs the question before a run names; the rest are counted.
    static constexpr std::size_t ListedExisting = 5;
    // How many of a failed encoder's last lines its error entry carries.
    static constexpr std::size_t ReasonLines = 3;
    // The most encoders a run starts at once.
    static constexpr int MaxSlots = 16;
    static constexpr const char* LogSeparator =
        "////////////////////////////////////////////////////////";

signals:
    // A run has begun; encoderSlots encoders may run at once.
    void runStarted(int fileCount, int encoderSlots);
    void fileStarted(const FileStart& file);
    // The job's console so far (see EncoderLauncher::consoleChanged).
    void consoleChanged(int job, const std::vector<std::string>& console);
    // A line of the log below the encoders' output, belonging to the file of job (-1: to
    // no file), so a log of several files at once can keep each file's lines together.
    void logLine(int job, const std::string& line);
    void errorAdded(const RunError& error);
    void fileFinished(const FileResult& result);
    // Whether to replace one existing output; answered with answer(question, QueryAnswer).
    void overwriteQuestion(int question, const std::string& message);
    // What becomes of the outputs there before the run; answered with
    // answer(question, ExistingAnswer).
    void existingQuestion(int question, const std::string& message);
    // Abort closed the question; its answer is no longer wanted.
    void questionWithdrawn(int question);
    void runFinished(const RunSummary& summary);

private:
    // Finishing: the encoder has ended and its slot is free; the file is still being
    // tagged and put in place.
    enum class Stage { Waiting, Asking, Running, Finishing, Ended };
    enum class Outcome { Converted, Skipped, Failed, Aborted };
    struct PlannedFile {
        ConversionFile file;
        std::vector<std::size_t> waitsFor; // earlier files it meets
        bool existedBefore = false;        // its output was there when the run began
        Stage stage = Stage::Waiting;
        int job = -1;
        std::string partial;
        bool written = false; // its output was put in place
    };
    struct Finished {
        Outcome outcome;
        std::string resultCode;
        std::uintmax_t outputBytes = 0;
    };

    bool followsSelection() const { return static_cast<bool>(m_plan.stillSelected); }
    bool selected(const PlannedFile& planned) const;
    // Starts what may start now: files in order, while slots are free, no question is
    // open and no earlier file they meet is still unfinished. Ends the run when nothing
    // is left to do.
    void schedule();
    bool startNext();
    bool mayStart(const PlannedFile& planned) const;
    void prepare(PlannedFile& planned);
    // The files whose outputs were there before the run, when neither "Overwrite" nor
    // "Skip existing files" decides them: asked about once, before the first file starts.
    std::vector<std::size_t> undecidedExisting() const;
    void askExisting(const std::vector<std::size_t>& existing);
    void existingAnswered(ExistingAnswer answer);
    // Gives the new files of existing outputs numbered names that are free on the disk and
    // in the run, as the plan numbers the names that meet within the run.
    void keepBoth();
    void ask(PlannedFile& planned);
    void overwriteAnswered(std::size_t index, QueryAnswer answer);
    // The list row (from 1) of an earlier file of the run that writes the same output, or 0.
    int earlierWriter(const PlannedFile& planned) const;
    void startEncoder(PlannedFile& planned);
    void encoderEnded(int job, std::uint32_t exitCode, const std::vector<std::string>& reason);
    // What the encoder's end says of the file; none when the file is to be finished.
    // startFailed: a start failed before this file's encoder ended.
    std::optional<Finished> encoderResult(PlannedFile& planned, std::uint32_t exitCode,
                                          bool startFailed, const std::vector<std::string>& reason);
    void finishOnWorker(std::size_t index, std::uintmax_t inputBytes);
    void finished(std::size_t index, const FileFinisher::Result& result, std::uintmax_t inputBytes);
    void fileDone(std::size_t index, const Finished& finished, std::uintmax_t inputBytes);
    // Refuses a source that is not of the kind its name says; true when it was refused.
    bool refuseSource(PlannedFile& planned);
    // Removes what killed runs left in the folder, once per run.
    void removeLeftovers(const std::string& folder);
    void skip(PlannedFile& planned, const std::string& resultCode = {});
    void count(const Finished& finished, const ConversionFile& file, std::uintmax_t inputBytes);
    void fileEnded(const PlannedFile& planned, const std::string& resultCode);
    bool mayOverwrite(const std::string& output) const;
    std::string fileCaption(bool decoding, int number) const;
    bool runComplete() const;
    void endRun();
    bool aborting() const { return m_abort || m_abortAfterCurrent; }
    bool oneAtATime() const { return m_slots == 1; }
    void addError(const std::string& message, const char* function = "Encoding");
    void addLine(int job, const std::string& line) { emit logLine(job, line); }
    // Closes the open question, if any; its answer is then ignored.
    void withdrawQuestion();

    EncoderLauncher& m_encoders;
    RunCaptions m_captions;
    Clock m_clock;
    FileFinisher m_finisher;
    RunPlan m_plan;
    std::set<std::string> m_cleanedFolders;
    bool m_running = false;
    bool m_abort = false;
    bool m_abortAfterCurrent = false;
    bool m_yesToAll = false;
    bool m_noToAll = false;
    bool m_priorityRefused = false;
    // The open question (0: none) and the file it asks about; questions are numbered
    // across runs, so a late answer never reaches a later question.
    int m_question = 0;
    int m_lastQuestion = 0;
    std::size_t m_questionFile = 0;
    bool m_existingQuestion = false;
    bool m_skipExisting = false;         // answered "skip" for the outputs there before the run
    std::vector<std::size_t> m_existing; // the files asked about before the run
    std::exception_ptr m_startFailure;
    int m_finishedCount = 0;
    int m_runningFiles = 0;   // files whose encoder runs now
    int m_finishingFiles = 0; // files tagged and put in place now
    int m_lastFileNo = 0;     // the number the last file taken got
    int m_slots = 1;
    std::vector<PlannedFile> m_files;
    std::size_t m_next = 0;
    std::int64_t m_startTick = 0;
    RunReport m_report;
    Worker m_worker;
    // Last, so that it is gone first: a file still being finished is waited for.
    QThreadPool m_workers;
};
