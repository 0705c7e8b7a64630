#pragma once

#include "engine/conversion_file.h"
#include "engine/job_seams.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A conversion run, driven by the application's event loop: one encoder run per file,
// started in order, with the overwrite question, the tag, the put-in-place of the new
// file, the optional deletion of the input and, in the interactive run, the removal of
// converted rows at the end. The interactive run ("Encode / Decode", "Re-encode MP3")
// and the batch run both go through it; what differs (the rows, the tag page, the
// windows) comes through the seams. With several encoder slots, files run at once; each
// keeps its ordinal (its tag number), its question (asked before it starts, one at a
// time) and its result, and files that meet (see FileConflicts) run one after the other.
class JobRunner : private JobEncoder::Listener {
public:
    // The option controls the run reads; asked again at each point where a value is used.
    struct Options {
        bool rbOutIn = true;
        std::string edOutDir;
        bool chOverwrite = false;
        bool chSkipExisting = false; // outputs there before the run are not replaced
        bool chKeepFolders = false;  // with edOutDir: the inputs' folders below it
        // With edOutDir: new MP3s named by the pattern from their tags (FileNamePattern).
        bool chNamesFromTags = false;
        std::string edNamePattern;
        // With chNamesFromTags: names any file system takes (SafeFileName).
        bool chSafeNames = false;
        bool chDeleteInput = false;
        bool chRemoveFromList = true;
        bool chAddId3Tag = true;
        bool chTagFromSource = true; // FLAC and Ogg files bring their own tags
        bool chClose = false;
        bool chProgressInNewWindow = true;
        bool bAutoCloseProgressWindow = true;
        // The caption counts the files ("Encoding... (1 / 3)"); a batch run's does not.
        bool countInCaption = true;
        // The display says what the run did (the window's runs); the log does not.
        bool summarize = false;
    };
    struct Seams {
        JobFileList& list;
        JobEncoder& encoder;
        OverwriteAnswerer& answerer;
        JobLineSink& lines;
        JobErrorSink& errors;
        JobTagger& tagger;
        JobDisplay& display;
    };
    // section, key, built-in text -> the text to show, with "\n" already a line break.
    using CaptionLookup =
        std::function<std::string(const std::string&, const std::string&, const std::string&)>;
    // Milliseconds from any fixed point, for the elapsed time.
    using Clock = std::function<std::int64_t()>;
    // What the run learns of the files on the disk. Each empty function takes the
    // default, which reads the files themselves.
    struct FileFacts {
        // The playing time in seconds that a source states, when it can be read.
        std::function<std::optional<double>(const std::string& input)> sourceSeconds;
        // The playing time of a new output of input, when it can be read.
        std::function<std::optional<double>(const std::string& output, const std::string& input)>
            outputSeconds;
        // The playing time of the audio a source really holds, decoded and counted (its
        // header may understate it); none when it cannot be counted. Asked only before a
        // source is deleted.
        std::function<std::optional<double>(const std::string& input)> countedSeconds;
        // The kind's name when a source is not of the kind its name says ("FLAC"), else "".
        std::function<std::string(const std::string& input)> notOfItsKind;
    };

    JobRunner(Seams seams, std::function<Options()> options, CaptionLookup captions = {},
              Clock clock = {}, FileFacts facts = {});

    // Starts a run of the selected rows; with reencoding every file becomes a new
    // "_NEW.mp3". Outputs that exist already are asked about once, before the first file
    // starts (askExisting). Does nothing while a run is going. The run ends on the event loop; the
    // display hears runFinished() then.
    void run(bool reencoding);
    // Starts a run of the given files (a batch run); an existing output is asked about
    // when its file's turn comes.
    void runFiles(std::vector<ConversionFile> files);
    bool isRunning() const { return m_running; }
    bool isReencoding() const { return m_reencoding; }
    // The clock reading the elapsed time counts from, when the run's encoder started
    // before the run did.
    void startedAt(std::int64_t tick) { m_startTick = std::min(m_startTick, tick); }

    // Where a row's output goes. Creates nothing.
    // root is the deepest folder that holds the run's inputs, which "Keep folder
    // structure" takes away from an input's folder.
    static std::string outputFolder(const Options& options, const std::string& inputDirectory,
                                    const std::string& root = {});
    static std::string outputPath(const std::string& folder, const std::string& fileName,
                                  bool decoding, bool reencoding);
    // An output within this share of its input's length (or within MinimumTolerance
    // seconds) counts as the whole input converted.
    static constexpr double LengthTolerance = 0.02;
    static constexpr double MinimumTolerance = 1.0;

    // How many existing outputs the question before a run names; the rest are counted.
    static constexpr std::size_t ListedExisting = 5;

    // How many of a failed encoder's last lines its error entry carries.
    static constexpr std::size_t ReasonLines = 3;

    // The deepest folder that holds all the paths ("" for none; "/" for the root).
    static std::string commonFolder(const std::vector<std::string>& paths);
    // "0.4 MB", "58 MB".
    static std::string sizeText(std::uintmax_t bytes);
    // "0:07", "1:23", "1:02:03".
    static std::string durationText(std::int64_t milliseconds);

    // The most encoders a run starts at once.
    static constexpr int MaxSlots = 16;

    static constexpr const char* LogSeparator =
        "////////////////////////////////////////////////////////";

private:
    // Finishing: the encoder has ended and its slot is free; the file is still being
    // tagged and put in place.
    enum class Stage { Waiting, Asking, Running, Finishing, Ended };
    enum class Outcome { Converted, Skipped, Failed, Aborted };
    struct PlannedFile {
        ConversionFile file;
        // A row of the list, converted only if it is still selected when its turn comes.
        bool followsSelection = false;
        std::vector<std::size_t> waitsFor; // earlier files it meets
        bool existedBefore = false;        // its output was there when the run began
        Stage stage = Stage::Waiting;
        bool converted = false; // its output was put in place
        int job = -1;
        std::string partial;
    };

    std::vector<ConversionFile> listedRows() const;
    void beginRun(std::vector<ConversionFile> files, bool followSelection, int fileCount);
    // Starts what may start now: files in order, while slots are free, no question is
    // open and no earlier file they meet is still unfinished. Ends the run when nothing
    // is left to do.
    void schedule();
    bool startNext();
    bool mayStart(const PlannedFile& planned) const;
    void prepare(PlannedFile& planned);
    // The files of a window's run whose outputs were there before it, when neither
    // "Overwrite" nor "Skip existing files" decides them: asked about once, before the first
    // file starts.
    std::vector<std::size_t> undecidedExisting() const;
    void askExisting(const std::vector<std::size_t>& existing);
    void existingAnswered(ExistingAnswer answer);
    // Gives the new files of existing outputs numbered names that are free on the disk and
    // in the run, as the plan numbers the names that meet within the run.
    void keepBoth();
    void ask(PlannedFile& planned);
    // The list row (from 1) of an earlier file of the run that writes the same output, or 0.
    int earlierWriter(const PlannedFile& planned) const;
    void answered(std::size_t index, QueryAnswer answer);
    void startEncoder(PlannedFile& planned);
    void encoderEnded(int job, std::uint32_t exitCode) override;
    // startFailed: a start failed before this file's encoder ended.
    Outcome finishFile(PlannedFile& planned, std::uint32_t exitCode, bool startFailed);
    Outcome finishConverted(PlannedFile& planned);
    Outcome failFinished(const PlannedFile& planned);
    bool tag(const PlannedFile& planned);
    // Whether the new output, of outputLength seconds (none: no audio), lasts as long as
    // its source says it does.
    bool complete(const ConversionFile& file, const std::optional<double>& outputLength);
    // Whether the new output holds all the audio its source holds, so the source may go.
    bool verified(const ConversionFile& file, const std::optional<double>& outputLength);
    // Refuses a source that is not of the kind its name says; true when it was refused.
    bool refuseSource(PlannedFile& planned);
    // Removes what killed runs left in the folder, once per run.
    void removeLeftovers(const std::string& folder);
    void skip(PlannedFile& planned, const std::string& resultCode = {});
    void count(Outcome outcome, const ConversionFile& file, std::uintmax_t inputBytes);
    std::string summaryLine() const;
    void fileEnded();
    bool mayOverwrite(const std::string& output) const;
    void showCaption(bool decoding, int number);
    TTagRec sourceTags(const std::string& input, const Options& options);
    bool runComplete() const;
    void endRun();
    bool aborting() const;
    bool oneAtATime() const { return m_slots == 1; }
    std::string caption(const std::string& key, const std::string& defaultText) const;
    std::string captionWith(const std::string& key, const std::string& defaultText,
                            const std::string& argument) const;
    std::string captionWith(const std::string& key, const std::string& defaultText,
                            const std::vector<std::string>& arguments) const;

    Seams m_seams;
    std::function<Options()> m_options;
    CaptionLookup m_captions;
    Clock m_clock;
    FileFacts m_facts;
    std::set<std::string> m_cleanedFolders;
    bool m_running = false;
    bool m_reencoding = false;
    bool m_yesToAll = false;
    bool m_noToAll = false;
    bool m_questionOpen = false;
    bool m_existingQuestionOpen = false;
    bool m_skipExisting = false;         // answered "skip" for the outputs there before the run
    std::vector<std::size_t> m_existing; // the files asked about before the run
    bool m_scheduling = false;
    bool m_scheduleAgain = false;
    std::exception_ptr m_startFailure;
    int m_finishedCount = 0;
    int m_runningFiles = 0;   // files whose encoder runs now
    int m_finishingFiles = 0; // files tagged and put in place now
    int m_fileCount = 0;      // the files the run started with, as captions and tags count them
    int m_lastFileNo = 0;     // the number the last file taken got
    int m_slots = 1;
    std::vector<PlannedFile> m_files;
    std::size_t m_next = 0;
    std::int64_t m_startTick = 0;
    // What the run did, for its summary.
    int m_converted = 0;
    int m_skipped = 0;
    int m_failed = 0;
    std::uintmax_t m_inputBytes = 0;
    std::uintmax_t m_outputBytes = 0;
    std::vector<std::string> m_convertedOutputs;
};
