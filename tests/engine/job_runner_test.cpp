/*
 * Tests for JobRunner, which converts the selected rows of a file list by starting encoder runs
 * through seven host interfaces, then logs, tags, deletes and removes rows by the outcome.
 * FakeHost implements every interface at once: it records each encoder start, end and overwrite
 * question in `events`, and memo lines, errors, captions and tag calls in their own vectors. Its
 * `encode` hook decides each run's exit code at the moment the runner waits for that run, so a
 * test can raise abort flags mid-run. JobRunnerTest wires one FakeHost into every seam and feeds
 * options and the clock through lambdas read during the run. ParallelJobRunnerTest reruns the flow
 * with two encoder slots and five rows.
 */
#include "engine/job_runner.h"

#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

// True whenever stat succeeds, so it holds for folders as well as files.
bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// One list entry; an empty resultCode means the runner never stored an outcome for it, and "0"
// marks a success that removeSucceeded drops.
struct Row {
    std::string fileName;
    std::string directory;
    bool selected = true;
    std::string resultCode;
};

// Every seam of the runner in one fake, recording what the runner asked for.
class FakeHost : public JobFileList,
                 public JobEncoder,
                 public OverwriteAnswerer,
                 public JobLineSink,
                 public JobErrorSink,
                 public JobTagger,
                 public JobDisplay {
public:
    std::vector<Row> rows;
    std::vector<std::string> memo;
    std::vector<std::string> errors;
    std::vector<std::string> captions;
    std::vector<std::string> questions;
    // askOverwrite pops the front answer per question, so each test queues exactly as many answers
    // as it expects questions.
    std::deque<QueryAnswer> answers;
    struct Call {
        std::string parameters, input, output;
    };
    // One entry per successful startEncoder; its index plus 100 is the handle returned, and
    // waitForEncoder subtracts nothing but reports index + 100 back.
    std::vector<Call> calls;
    std::vector<std::string> tagged;
    std::vector<TTagRec> sourceTags; // what each addTag call was given
    // Decides each encoder run: by default writes the output and returns 0.
    std::function<std::uint32_t(FakeHost&, const Call&)> encode = [](FakeHost&, const Call& c) {
        std::ofstream(c.output) << "mp3 data";
        return 0u;
    };
    // Returned by encoderSlots; 1 runs files one after another, and the parallel fixture sets 2.
    int slots = 1;
    bool endLast = false;
    // Indices into calls of runs started but not yet ended, in start order.
    std::vector<int> running;
    std::size_t maxRunning = 0;
    std::vector<std::string> events; // starts, ends and questions in their order
    // When it returns true for an input, startEncoder throws before recording the call, so the
    // failed file never appears in calls or events.
    std::function<bool(const std::string&)> failStart;
    bool stopped = false;
    // beginRun clears both flags, so tests raise them from inside encode rather than before run.
    bool abort = false, abortAfterCurrent = false;
    bool busy = false, exited = false, progressHidden = false, errorsShown = false;
    // beganWith stays -1 until beginRun reports the number of selected files.
    int renumbered = 0, beganWith = -1, initActionsCalls = 0;
    std::string closeCaption;

    // JobFileList
    int rowCount() const override { return static_cast<int>(rows.size()); }
    bool isSelected(int row) const override { return rows[row].selected; }
    std::string fileName(int row) const override { return rows[row].fileName; }
    std::string directory(int row) const override { return rows[row].directory; }
    void setResultCode(int row, const std::string& code) override { rows[row].resultCode = code; }
    // Drops every row whose code is "0", whether or not it was selected in this run.
    void removeSucceeded() override {
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const Row& r) { return r.resultCode == "0"; }),
                   rows.end());
    }
    void renumber() override { ++renumbered; }
    // JobEncoder
    std::string encodingParams() override { return "-V 2 <input_file> <output_file>"; }
    std::string decodingParams() override { return "--decode <input_file> <output_file>"; }
    int encoderSlots() const override { return slots; }
    // Events name only the part after the last '/', so test expectations can use bare file names.
    int startEncoder(const std::string& p, const std::string& i, const std::string& o) override {
        if (failStart && failStart(i))
            throw std::runtime_error("Could not find file lame");
        calls.push_back({p, i, o});
        events.push_back("start " + i.substr(i.rfind('/') + 1));
        running.push_back(static_cast<int>(calls.size()) - 1);
        maxRunning = std::max(maxRunning, running.size());
        return running.back() + 100;
    }
    // encode runs here rather than at start, so an output file written by the hook appears only
    // when its run ends.
    Ended waitForEncoder() override {
        // By default the earliest started run ends first; endLast makes the latest end first.
        const auto it = endLast ? running.end() - 1 : running.begin();
        const int index = *it;
        running.erase(it);
        events.push_back("end " + calls[index].input.substr(calls[index].input.rfind('/') + 1));
        // Passes the host itself so the hook can set abort flags or inspect how many runs were
        // started.
        return {index + 100, encode(*this, calls[index])};
    }
    void stopEncoders() override { stopped = true; }
    bool abortRequested() const override { return abort; }
    bool abortAfterCurrentRequested() const override { return abortAfterCurrent; }
    // OverwriteAnswerer
    QueryAnswer askOverwrite(const std::string& message) override {
        questions.push_back(message);
        events.push_back("ask");
        QueryAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // JobLineSink
    void addLine(const std::string& line) override { memo.push_back(line); }
    // Extends the last memo line, which is how a result such as "OK" ends up on the same line as
    // its prefix.
    void appendToLastLine(const std::string& text) override { memo.back() += text; }
    // JobErrorSink
    void clearErrors() override { errors.clear(); }
    // Joins message, module and function with '|' so tests can compare all three in one string.
    void addError(const std::string& m, const std::string& module,
                  const std::string& function) override {
        errors.push_back(m + "|" + module + "|" + function);
    }
    int errorCount() const override { return static_cast<int>(errors.size()); }
    void showErrors() override { errorsShown = true; }
    // JobTagger
    bool addTag(const std::string& output, int no, bool encoderInfoOnly, int count,
                const TTagRec& source) override {
        sourceTags.push_back(source);
        tagged.push_back(output + "#" + std::to_string(no) + "/" + std::to_string(count) +
                         (encoderInfoOnly ? " info" : ""));
        return true;
    }
    // JobDisplay
    void beginRun(bool, int fileCount) override {
        beganWith = fileCount;
        abort = abortAfterCurrent = false;
    }
    void setBusy(bool b) override { busy = b; }
    void setCurrentFile(int, bool) override {}
    void setFileCaption(const std::string& c) override { captions.push_back(c); }
    void clearOutputLines() override {}
    // Records the ended-file count after each run finishes; compared in the parallel tests.
    void setFinishedCount(int finished) override { finishedCounts.push_back(finished); }
    std::vector<int> finishedCounts;
    void endRun(const std::string& c) override { closeCaption = c; }
    void exitApplication() override { exited = true; }
    void hideProgressWindow() override { progressHidden = true; }
    void initActions() override { ++initActionsCalls; }
};

// Same fake behind all seven seams; the options lambda reads `options` when called, so settings
// changed before run take effect, and the clock lambda returns `now`.
class JobRunnerTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeHost host;
    JobRunner::Options options;
    std::int64_t now = 0;
    JobRunner runner{{host, host, host, host, host, host, host},
                     [this] { return options; },
                     {},
                     [this] { return now; }};

    // Writes a non-empty input file so deletion and existence checks have something real to act
    // on.
    void addRow(const std::string& name, bool selected = true) {
        folder.write(name, "input");
        host.rows.push_back({name, folder.path(), selected, ""});
    }
    std::string path(const std::string& name) const { return folder.file(name); }
};

// Unselected rows are skipped and not counted, upper-case extensions still map to ".mp3", and
// encoding parameters gain a " --nohist " prefix.
TEST_F(JobRunnerTest, ConvertsSelectedRowsInOrderWithCaptionsCodesAndTags) {
    addRow("a.wav");
    addRow("skip.wav", false);
    addRow("b.WAV");
    addRow("c.aiff");
    options.chRemoveFromList = false;
    now = 0;
    host.encode = [this](FakeHost&, const FakeHost::Call& c) {
        std::ofstream(c.output) << "mp3";
        // Integer division gives 27818 per file; three files move the clock from 2 to 83456, an
        // elapsed 83454 that the expected text shows as "01:23.4" (minutes, seconds, tenths cut
        // off).
        now += 83456 / 3;
        return 0u;
    };
    now = 2; // the elapsed time is measured from the start of the run
    runner.run(false);

    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].parameters, " --nohist -V 2 <input_file> <output_file>");
    EXPECT_EQ(host.calls[0].input, path("a.wav"));
    EXPECT_EQ(host.calls[0].output, path("a.mp3"));
    EXPECT_EQ(host.calls[1].output, path("b.mp3"));
    EXPECT_EQ(host.calls[2].output, path("c.mp3"));
    EXPECT_EQ(host.captions, (std::vector<std::string>{"Encoding... (1 / 3)", "Encoding... (2 / 3)",
                                                       "Encoding... (3 / 3)"}));
    EXPECT_EQ(host.beganWith, 3);
    EXPECT_EQ(host.rows[0].resultCode, "0");
    EXPECT_EQ(host.rows[1].resultCode, "");
    EXPECT_EQ(host.rows[3].resultCode, "0");
    EXPECT_EQ(host.tagged, (std::vector<std::string>{path("a.mp3") + "#1/3", path("b.mp3") + "#2/3",
                                                     path("c.mp3") + "#3/3"}));
    // The last five memo lines: the last file's result and tag lines, the separator, the time and
    // the closing word.
    const std::vector<std::string> tail(host.memo.end() - 5, host.memo.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"OK", "Adding ID3v2 Tag... OK", JobRunner::LogSeparator,
                                        "Elapsed time : 01:23.4", "Done"}));
    EXPECT_FALSE(host.busy);
    EXPECT_FALSE(runner.isRunning());
    EXPECT_TRUE(host.progressHidden);
    EXPECT_EQ(host.closeCaption, "Close");
    // All four rows remain because chRemoveFromList was turned off.
    EXPECT_EQ(host.rows.size(), 4u);
}

// Default options remove succeeded rows, including an older unselected one already marked "0",
// while the failed row stays with its exit code.
TEST_F(JobRunnerTest, RemovesEveryRowWithCodeZeroIncludingEarlierUnselectedOnes) {
    addRow("old.wav", false);
    host.rows[0].resultCode = "0";
    addRow("x.wav");
    addRow("fails.wav");
    host.encode = [](FakeHost&, const FakeHost::Call& c) {
        return c.input.find("fails") != std::string::npos ? 255u : 0u;
    };
    runner.run(false);
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].fileName, "fails.wav");
    EXPECT_EQ(host.rows[0].resultCode, "255");
    EXPECT_GE(host.renumbered, 1);
    // A non-zero exit code becomes one error with module "Main" and function "Encoding".
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Error!\nReturned value :255|Main|Encoding"}));
    EXPECT_TRUE(host.errorsShown);
}

// An .mp3 input is decoded to .wav with the decoding parameters as given, with no " --nohist "
// prefix and no tag.
TEST_F(JobRunnerTest, MpegAudioIsDecodedWithoutNohistAndNotTagged) {
    addRow("song.mp3");
    runner.run(false);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].parameters, "--decode <input_file> <output_file>");
    EXPECT_EQ(host.calls[0].output, path("song.wav"));
    EXPECT_EQ(host.captions[0], "Decoding... (1 / 1)");
    EXPECT_TRUE(host.tagged.empty());
}

// Re-encoding writes "_NEW.mp3" names for every input type, uses encoding parameters with the
// prefix, and tags with encoder info only.
TEST_F(JobRunnerTest, ReencodingNamesNewFilesAndTagsEncoderInfoOnly) {
    addRow("song.mp3");
    addRow("take.wav");
    runner.run(true);
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].output, path("song_NEW.mp3"));
    EXPECT_EQ(host.calls[0].parameters, " --nohist -V 2 <input_file> <output_file>");
    EXPECT_EQ(host.calls[1].output, path("take_NEW.mp3"));
    EXPECT_EQ(host.captions[0], "Re-encoding... (1 / 2)");
    EXPECT_EQ(host.tagged[0], path("song_NEW.mp3") + "#1/2 info");
    // The re-encoding state is reset once the run ends.
    EXPECT_FALSE(runner.isReencoding());
}

// With rbOutIn false the output folder is the trimmed edOutDir without a trailing "/" or "/."; an
// empty or blank entry falls back to the input folder.
TEST(JobRunnerPaths, OutputFolderAndName) {
    JobRunner::Options below;
    below.rbOutIn = false;
    struct Case {
        std::string outDir, expected;
    } cases[] = {{"/out", "/out"},     {"/out/", "/out"}, {"/out/.", "/out"},
                 {"  /out  ", "/out"}, {"", "/in"},       {"   ", "/in"}};
    for (const auto& c : cases) {
        below.edOutDir = c.outDir;
        EXPECT_EQ(JobRunner::outputFolder(below, "/in"), c.expected) << c.outDir;
    }
    // Default options keep the output beside the input, ignoring edOutDir.
    JobRunner::Options beside;
    beside.edOutDir = "/elsewhere";
    EXPECT_EQ(JobRunner::outputFolder(beside, "/in"), "/in");
    // Only the file name's extension is replaced, so ".mp3" inside the folder name stays.
    EXPECT_EQ(JobRunner::outputPath("/a.mp3 dir", "x.wav", false, false), "/a.mp3 dir/x.mp3");
    EXPECT_EQ(JobRunner::outputPath("/d", "x.mp3", true, false), "/d/x.wav");
    EXPECT_EQ(JobRunner::outputPath("/d", "x", false, true), "/d/x_NEW.mp3");
    // An empty folder still yields a leading '/' before the name.
    EXPECT_EQ(JobRunner::outputPath("", "x.aif", false, false), "/x.mp3");
}

// Nested missing levels of the output folder are created before the encoder writes.
TEST_F(JobRunnerTest, UseBelowCreatesTheFolder) {
    addRow("a.wav");
    options.rbOutIn = false;
    options.edOutDir = folder.file("new/deeper");
    runner.run(false);
    EXPECT_TRUE(exists(folder.file("new/deeper/a.mp3")));
}

// With output beside the input, a missing input folder is not created, yet the encoder is still
// started.
TEST_F(JobRunnerTest, InputFolderDeletedMeanwhileIsNotRecreated) {
    const std::string gone = folder.file("gone");
    host.rows.push_back({"a.wav", gone, true, ""});
    options.rbOutIn = true;
    runner.run(false);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_FALSE(exists(gone));
}

// Each case pre-creates all three outputs and marks rows "7"; Closed skips like No, NoToAll skips
// this and every later file, YesToAll converts this and every later file, and chOverwrite asks
// nothing.
TEST_F(JobRunnerTest, OverwriteAnswers) {
    struct Case {
        std::vector<QueryAnswer> answers;
        bool overwrite;
        int questions;
        std::vector<std::string> converted;
    } cases[] = {
        {{QueryAnswer::Yes, QueryAnswer::No, QueryAnswer::Closed}, false, 3, {"1"}},
        {{QueryAnswer::NoToAll}, false, 1, {}},
        {{QueryAnswer::No, QueryAnswer::YesToAll}, false, 2, {"2", "3"}},
        {{}, true, 0, {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        host.rows.clear();
        host.calls.clear();
        host.questions.clear();
        host.captions.clear();
        for (const char* n : {"1", "2", "3"}) {
            addRow(std::string(n) + ".wav");
            folder.write(std::string(n) + ".mp3", "old");
            // A marker code that shows whether a skipped row's code was left untouched.
            host.rows.back().resultCode = "7";
        }
        // The deque is refilled per case so leftover answers from an earlier case cannot leak in.
        host.answers.assign(c.answers.begin(), c.answers.end());
        options.chOverwrite = c.overwrite;
        options.chRemoveFromList = false;
        runner.run(false);
        EXPECT_EQ(static_cast<int>(host.questions.size()), c.questions);
        std::vector<std::string> converted;
        for (const auto& call : host.calls)
            converted.push_back(call.input.substr(call.input.size() - 5, 1));
        EXPECT_EQ(converted, c.converted);
        // A skipped file keeps its code and still counts in the captions.
        std::vector<std::string> expectedCaptions;
        for (const auto& row : host.rows) {
            const std::string number = row.fileName.substr(0, 1);
            if (std::find(c.converted.begin(), c.converted.end(), number) == c.converted.end())
                EXPECT_EQ(row.resultCode, "7");
            else
                expectedCaptions.push_back("Encoding... (" + number + " / 3)");
        }
        EXPECT_EQ(host.captions, expectedCaptions);
    }
    // The last case set chOverwrite, so it asked nothing.
    EXPECT_EQ(host.questions.size(), 0u);
    options.chOverwrite = false;
    host.rows.clear();
    addRow("q.wav");
    folder.write("q.mp3", "old");
    host.answers = {QueryAnswer::No};
    runner.run(false);
    // Exact wording of the overwrite question, including the quoted full output path.
    EXPECT_EQ(host.questions[0],
              "File \"" + path("q.mp3") + "\" already exists!\nDo you wish to overwrite it?");
}

// The second run returns 1 after raising abort; its partial output is deleted, the first output is
// kept, and the third row is never touched.
TEST_F(JobRunnerTest, AbortInSecondFileDeletesItsOutputAndKeepsRows) {
    addRow("1.wav");
    addRow("2.wav");
    addRow("3.wav");
    host.encode = [](FakeHost& h, const FakeHost::Call& c) {
        std::ofstream(c.output) << "partial";
        if (h.calls.size() == 2) {
            h.abort = true;
            return 1u; // the encoder killed by Abort
        }
        return 0u;
    };
    runner.run(false);
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_TRUE(exists(path("1.mp3")));
    EXPECT_FALSE(exists(path("2.mp3")));
    ASSERT_EQ(host.rows.size(), 3u);
    EXPECT_EQ(host.rows[1].resultCode, "1");
    EXPECT_EQ(host.rows[2].resultCode, "");
    // A run killed by abort logs no error, and the progress window stays open.
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.memo.back(), "Operation aborted by user!");
    EXPECT_EQ(host.memo[host.memo.size() - 2], JobRunner::LogSeparator);
    EXPECT_FALSE(host.progressHidden);
}

// When the flag is raised at the end of file 2, that file keeps code 0 but gets no tag and keeps
// its input, while file 1 was tagged and its input deleted; chClose still exits.
TEST_F(JobRunnerTest, AbortAfterCurrentFinishesUntaggedAndStillCloses) {
    addRow("1.wav");
    addRow("2.wav");
    addRow("3.wav");
    options.chDeleteInput = true;
    options.chClose = true;
    host.encode = [](FakeHost& h, const FakeHost::Call& c) {
        std::ofstream(c.output) << "complete";
        h.abortAfterCurrent = h.calls.size() == 2;
        return 0u;
    };
    runner.run(false);
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.rows.size(), 3u);
    EXPECT_EQ(host.rows[1].resultCode, "0");
    EXPECT_EQ(host.tagged.size(), 1u);
    EXPECT_TRUE(exists(path("2.wav")));
    EXPECT_TRUE(exists(path("2.mp3")));
    EXPECT_FALSE(exists(path("1.wav")));
    EXPECT_TRUE(host.exited);
    EXPECT_EQ(host.memo.back(), "Operation aborted by user!");
}

// The exit code is printed as an unsigned 32-bit value, both in the row and in the error.
TEST_F(JobRunnerTest, ExitCodeIsStoredUnsigned) {
    addRow("a.wav");
    host.encode = [](FakeHost&, const FakeHost::Call&) { return 0xFFFFFFFFu; };
    runner.run(false);
    EXPECT_EQ(host.rows[0].resultCode, "4294967295");
    EXPECT_EQ(host.errors[0], "Error!\nReturned value :4294967295|Main|Encoding");
}

// good.wav has data and is deleted; empty.wav produced a zero-byte output and none.mp3 produced no
// file, so both inputs stay.
TEST_F(JobRunnerTest, DeletesInputOnlyWhenOutputExistsAndIsNotEmpty) {
    addRow("good.wav");
    addRow("empty.wav");
    addRow("none.mp3");
    options.chDeleteInput = true;
    host.encode = [](FakeHost&, const FakeHost::Call& c) {
        if (c.input.find("good") != std::string::npos)
            std::ofstream(c.output) << "data";
        if (c.input.find("empty") != std::string::npos)
            std::ofstream{c.output};
        return 0u;
    };
    runner.run(false);
    EXPECT_FALSE(exists(path("good.wav")));
    EXPECT_TRUE(exists(path("empty.wav")));
    EXPECT_TRUE(exists(path("none.mp3")));
}

// A missing input logs its own error yet is still passed to the encoder, whose 255 adds a second
// error.
TEST_F(JobRunnerTest, MissingInputIsLoggedAndStillHandedToTheEncoder) {
    host.rows.push_back({"gone.wav", folder.path(), true, ""});
    host.encode = [](FakeHost&, const FakeHost::Call&) { return 255u; };
    runner.run(false);
    EXPECT_EQ(host.calls.size(), 1u);
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_EQ(host.errors[0], "File \"" + path("gone.wav") + "\" does not exists!|Main|Encoding");
}

// An exception from the encoder wait ends the run (busy off, "Done" logged) and then propagates
// out of run.
TEST_F(JobRunnerTest, RunnerErrorEndsTheRunThenLeaves) {
    addRow("a.wav");
    host.encode = [](FakeHost&, const FakeHost::Call&) -> std::uint32_t {
        throw std::runtime_error("Could not find file lame");
    };
    EXPECT_THROW(runner.run(false), std::runtime_error);
    EXPECT_FALSE(runner.isRunning());
    EXPECT_FALSE(host.busy);
    EXPECT_EQ(host.memo.back(), "Done");
}

// A tagger returning false logs an error per file with function "AddTag" and keeps each input even
// with chDeleteInput on; this runner gets no clock lambda.
TEST_F(JobRunnerTest, TagFailureIsLoggedAndKeepsTheInput) {
    struct FailingTagger : JobTagger {
        bool addTag(const std::string&, int, bool, int, const TTagRec&) override { return false; }
    } tagger;
    JobRunner failing({host, host, host, host, host, tagger, host}, [this] { return options; });
    addRow("a.wav");
    addRow("b.wav");
    options.chDeleteInput = true;
    failing.run(false);
    EXPECT_EQ(std::count(host.memo.begin(), host.memo.end(), "Adding ID3v2 Tag... Error"), 2);
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_EQ(host.errors[0], "Error!\nAdding ID3v2 Tag... " + path("a.mp3") + "|Main|AddTag");
    EXPECT_TRUE(exists(path("a.wav")));
    EXPECT_TRUE(exists(path("b.wav")));
    EXPECT_TRUE(exists(path("a.mp3")));
}

// FLAC and Ogg files hand their tags to the tagger when they are converted; other kinds,
// re-encoding and the check box turned off hand over nothing.
TEST_F(JobRunnerTest, SourceTagsAreReadWhenTheFileIsConverted) {
    // The WAV is written first because writeSourceFile encodes the FLAC and Ogg files from it.
    writeSineWav(path("tone.wav"), 0.2);
    SourceFileTags tags;
    // "2/9" checks that the track number is split into number and count; the non-ASCII artist
    // checks text survives unchanged.
    tags.fields = {{"ARTIST", "Ёлка"}, {"TRACKNUMBER", "2/9"}};
    tags.coverData = "cover";
    writeSourceFile(path("tone.wav"), path("a.flac"), tags);
    writeSourceFile(path("tone.wav"), path("b.ogg"), tags);
    host.rows = {{"a.flac", folder.path(), true, ""},
                 {"b.ogg", folder.path(), true, ""},
                 {"tone.wav", folder.path(), true, ""}};
    options.chRemoveFromList = false;
    // The second run below writes the same outputs again, so overwriting avoids any question.
    options.chOverwrite = true;
    runner.run(false);
    ASSERT_EQ(host.sourceTags.size(), 3u);
    for (int file : {0, 1}) {
        EXPECT_EQ(host.sourceTags[file].Artist, "Ёлка") << file;
        EXPECT_EQ(host.sourceTags[file].TrackNo, "2") << file;
        EXPECT_EQ(host.sourceTags[file].TrackCount, "9") << file;
        EXPECT_EQ(host.sourceTags[file].CoverData, "cover") << file;
    }
    // A WAV row still calls addTag, with an empty source record.
    EXPECT_EQ(host.sourceTags[2].Artist, "");
    EXPECT_EQ(host.calls[0].input, path("a.flac"));
    EXPECT_EQ(host.calls[0].output, path("a.mp3"));
    EXPECT_EQ(host.calls[0].parameters, " --nohist -V 2 <input_file> <output_file>");
    EXPECT_TRUE(host.errors.empty());

    // With chTagFromSource off, addTag still runs for every file but every source record is empty.
    options.chTagFromSource = false;
    host.sourceTags.clear();
    runner.run(false);
    ASSERT_EQ(host.sourceTags.size(), 3u);
    for (const TTagRec& source : host.sourceTags)
        EXPECT_EQ(source.Artist + source.CoverData, "");
}

// A FLAC that cannot be parsed logs one error, yet is converted, tagged and, with code 0, removed
// like the good file.
TEST_F(JobRunnerTest, UnreadableSourceTagsAreLoggedAndTheFileStillConverted) {
    addRow("broken.flac"); // holds text, not FLAC
    addRow("fine.wav");
    runner.run(false);
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.tagged.size(), 2u);
    EXPECT_EQ(host.rows.size(), 0u); // both converted and removed
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Cannot read the tags of \"" +
                                                     path("broken.flac") + "\"|Main|Encoding"}));
    EXPECT_TRUE(host.errorsShown);
}

// ---- several encoders at once ----

class ParallelJobRunnerTest : public JobRunnerTest {
protected:
    // Two slots, five selected rows, and rows kept so their codes can be checked afterwards.
    void SetUp() override {
        host.slots = 2;
        options.chRemoveFromList = false;
        for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"})
            addRow(name);
    }
};

// With endLast the order is start 1, start 2, end 2, start 4 (3 is unselected), end 4, start 5,
// end 5, end 1.
TEST_F(ParallelJobRunnerTest, StartsInListOrderKeepsOrdinalsAndCountsEndedFiles) {
    host.endLast = true; // every file started later ends first
    host.rows[2].selected = false;
    runner.run(false);
    EXPECT_EQ(host.maxRunning, 2u);
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"start 1.wav", "start 2.wav", "end 2.wav", "start 4.wav",
                                        "end 4.wav", "start 5.wav", "end 5.wav", "end 1.wav"}));
    // The tag number is the file's place among the selected rows, whatever order they end in.
    EXPECT_EQ(host.tagged,
              (std::vector<std::string>{path("2.mp3") + "#2/4", path("4.mp3") + "#3/4",
                                        path("5.mp3") + "#4/4", path("1.mp3") + "#1/4"}));
    // One caption per start and per end, each showing how many files have ended so far rather than
    // the file's ordinal.
    EXPECT_EQ(host.captions,
              (std::vector<std::string>{"Encoding... (0 / 4)", "Encoding... (0 / 4)",
                                        "Encoding... (1 / 4)", "Encoding... (1 / 4)",
                                        "Encoding... (2 / 4)", "Encoding... (2 / 4)",
                                        "Encoding... (3 / 4)", "Encoding... (4 / 4)"}));
    EXPECT_EQ(host.finishedCounts, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(host.rows[0].resultCode, "0");
    EXPECT_EQ(host.rows[2].resultCode, "");
    // Each file's result and tag lines stay together.
    const std::vector<std::string> firstBlock(host.memo.begin(), host.memo.begin() + 2);
    EXPECT_EQ(firstBlock, (std::vector<std::string>{"OK", "Adding ID3v2 Tag... OK"}));
}

// A question is asked only when its file is about to start: Yes starts 2; after 1 ends, No skips 3
// and 4 starts, leaving 3.mp3 and its row code untouched.
TEST_F(ParallelJobRunnerTest, EachQuestionComesBeforeItsFileStartsOneAtATime) {
    for (const char* name : {"2.mp3", "3.mp3"})
        folder.write(name, "old");
    host.answers = {QueryAnswer::Yes, QueryAnswer::No};
    runner.run(false);
    EXPECT_EQ(host.events, (std::vector<std::string>{"start 1.wav", "ask", "start 2.wav",
                                                     "end 1.wav", "ask", "start 4.wav", "end 2.wav",
                                                     "start 5.wav", "end 4.wav", "end 5.wav"}));
    EXPECT_EQ(TempFolder::read(path("3.mp3")), "old");
    EXPECT_EQ(host.rows[2].resultCode, "");
}

// Runs end earliest first: 1 and 2 succeed, 3 raises abort on ending while 4 runs, 4 then also
// returns 1, and 5 never starts.
TEST_F(ParallelJobRunnerTest, AbortEndsEveryRunningFileAndRemovesTheirOutputs) {
    host.encode = [](FakeHost& h, const FakeHost::Call& c) {
        std::ofstream(c.output) << "partial";
        if (c.input.find("3.wav") != std::string::npos)
            h.abort = true;
        return h.abort ? 1u : 0u;
    };
    runner.run(false);
    // 3 ends with the abort while 4 runs; 4 is killed too and nothing more starts.
    EXPECT_EQ(host.calls.size(), 4u);
    EXPECT_TRUE(exists(path("1.mp3")));
    EXPECT_TRUE(exists(path("2.mp3")));
    EXPECT_FALSE(exists(path("3.mp3")));
    EXPECT_FALSE(exists(path("4.mp3")));
    EXPECT_EQ(host.rows[3].resultCode, "1");
    EXPECT_EQ(host.rows[4].resultCode, "");
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.memo.back(), "Operation aborted by user!");
}

// Ending 2 raises the flag: 1 was already tagged and its input deleted, 3 was still running and
// finishes with code 0 but untagged, its input kept, and 4 never starts.
TEST_F(ParallelJobRunnerTest, AbortAfterCurrentLetsTheRunningFilesFinishUntagged) {
    options.chDeleteInput = true;
    host.encode = [](FakeHost& h, const FakeHost::Call& c) {
        std::ofstream(c.output) << "complete";
        h.abortAfterCurrent = h.abortAfterCurrent || c.input.find("2.wav") != std::string::npos;
        return 0u;
    };
    runner.run(false);
    EXPECT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.tagged, (std::vector<std::string>{path("1.mp3") + "#1/5"}));
    EXPECT_EQ(host.rows[2].resultCode, "0");
    EXPECT_TRUE(exists(path("3.mp3")));
    EXPECT_TRUE(exists(path("3.wav")));
    EXPECT_FALSE(exists(path("1.wav")));
    EXPECT_EQ(host.rows.size(), 5u);
}

TEST_F(ParallelJobRunnerTest, AFailedStartStopsTheRunningFilesAndRemovesTheirOutputs) {
    host.failStart = [](const std::string& input) {
        return input.find("2.wav") != std::string::npos;
    };
    options.chOverwrite = true;
    std::ofstream(path("1.mp3")) << "partial";
    EXPECT_THROW(runner.run(false), std::runtime_error);
    EXPECT_TRUE(host.stopped);
    EXPECT_FALSE(exists(path("1.mp3")));
    EXPECT_FALSE(runner.isRunning());
    EXPECT_FALSE(host.busy);
}

} // namespace
