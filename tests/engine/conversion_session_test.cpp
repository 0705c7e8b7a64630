#include "engine/conversion_session.h"

#include "engine/encoder_launcher.h"
#include "engine/output_plan.h"
#include "engine/run_end_steps.h"
#include "engine/run_report.h"
#include "tagging/source_tag_reader.h"
#include "tagging/tag_fields.h"
#include "tagging/tag_store.h"

#include "engine/file_name_pattern.h"

#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include "util/text_rules.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

struct Row {
    std::string fileName;
    std::string directory;
    bool selected = true;
    std::string resultCode;
};

// The encoders and the tag store of a session in one fake, and its view: it records what
// the session said and does at the run's end what the window does (RunEndSteps). Encoders
// end when the test drives them (drive()), and the session takes their ends, as every answer,
// from the event loop.
class FakeHost;

// Lets the event loop deliver what was posted, and what that posted in turn.
void settle() {
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::processEvents();
    }
}

// What the fake records, apart from the session it follows.
struct FakeState {
    std::vector<Row> rows;
    std::vector<std::string> memo;
    std::vector<std::string> errors;
    std::vector<std::string> captions;
    std::vector<std::string> questions;
    std::deque<QueryAnswer> answers;
    // With deferAnswers the question stays open until the test answers it.
    bool deferAnswers = false;
    std::function<void(QueryAnswer)> openQuestion;
    struct Call {
        std::string input, output, partial;
        std::string partialFolder; // the folder that holds the partial's private folder
        bool decoding;
    };
    std::vector<Call> calls;
    std::vector<std::string> tagged;
    std::vector<TTagRec> sourceTags; // what each tag write was given
    // Decides each encoder run when it ends: by default writes its output and returns 0.
    std::function<std::uint32_t(FakeHost&, const Call&)> encode = [](FakeHost&, const Call& c) {
        std::ofstream(c.partial) << "mp3 data";
        return 0u;
    };
    bool endLast = false;
    std::vector<int> running;
    std::size_t maxRunning = 0;
    std::vector<std::string> events;       // starts, ends and questions in their order
    std::vector<std::size_t> runningAtTag; // encoders running while each file is tagged
    std::vector<std::thread::id> tagThreads;
    std::function<bool(const std::string&)> failStart;
    std::exception_ptr startFailure;
    bool stopped = false;
    bool busy = false, exited = false, progressHidden = false, errorsShown = false;
    int renumbered = 0, beganWith = -1, finishedRuns = 0;
    std::string closeCaption;
    // The window's settings for the run's end.
    bool removeFromList = true, closeAfterRun = false, autoCloseProgress = true;
    std::vector<std::string> existingQuestions;
    ExistingAnswer existingAnswer = ExistingAnswer::Skip;
    std::function<void(ExistingAnswer)> openExistingQuestion;
    std::vector<int> lineOwners; // the owner said for each line of memo
    std::vector<int> finishedCounts;
    std::string summary, summaryFolder;
};

class FakeHost : public EncoderLauncher, public TagStore, public FakeState {
public:
    ConversionSession* session = nullptr;

    // Forgets what was recorded; the session stays.
    void reset() { static_cast<FakeState&>(*this) = FakeState(); }

    static std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    void attach(ConversionSession& s) {
        session = &s;
        QObject::connect(&s, &ConversionSession::runStarted, [this](int fileCount, int) {
            beganWith = fileCount;
            stopped = false;
            errors.clear();
            busy = true;
        });
        QObject::connect(&s, &ConversionSession::fileStarted,
                         [this](const FileStart& file) { captions.push_back(file.caption); });
        QObject::connect(&s, &ConversionSession::logLine, [this](int job, const std::string& line) {
            memo.push_back(line);
            lineOwners.push_back(job);
        });
        QObject::connect(&s, &ConversionSession::errorAdded, [this](const RunError& e) {
            errors.push_back(e.message + "|" + e.module + "|" + e.function);
        });
        QObject::connect(&s, &ConversionSession::fileFinished, [this](const FileResult& result) {
            if (!result.resultCode.empty())
                rows[static_cast<std::size_t>(result.row)].resultCode = result.resultCode;
            finishedCounts.push_back(result.finishedCount);
        });
        QObject::connect(&s, &ConversionSession::overwriteQuestion,
                         [this](int question, const std::string& message) {
                             questions.push_back(message);
                             events.push_back("ask");
                             openQuestion = [this, question](QueryAnswer a) {
                                 session->answer(question, a);
                                 settle();
                             };
                             if (deferAnswers)
                                 return;
                             QueryAnswer a = answers.front();
                             answers.pop_front();
                             std::exchange(openQuestion, {})(a);
                         });
        QObject::connect(&s, &ConversionSession::existingQuestion,
                         [this](int question, const std::string& message) {
                             existingQuestions.push_back(message);
                             events.push_back("ask existing");
                             openExistingQuestion = [this, question](ExistingAnswer a) {
                                 session->answer(question, a);
                                 settle();
                             };
                             if (!deferAnswers)
                                 std::exchange(openExistingQuestion, {})(existingAnswer);
                         });
        QObject::connect(&s, &ConversionSession::runFinished, [this](const RunSummary& end) {
            const RunEndSteps steps = RunEndSteps::of(end, closeAfterRun, autoCloseProgress,
                                                      static_cast<int>(errors.size()));
            if (steps.updateList) {
                if (removeFromList)
                    rows.erase(std::remove_if(rows.begin(), rows.end(),
                                              [](const Row& r) { return r.resultCode == "0"; }),
                               rows.end());
                ++renumbered;
            }
            summary = end.text;
            summaryFolder = end.outputFolder;
            busy = false;
            closeCaption = end.closeCaption;
            exited = exited || steps.closeProgram;
            errorsShown = errorsShown || steps.showErrors;
            progressHidden = progressHidden || steps.hideProgress;
            startFailure = end.startFailure;
            ++finishedRuns;
        });
    }

    // Ends the running encoders one by one (the earliest started first, or with endLast
    // the latest) until none runs, and lets the session take each end. A stopped or
    // aborted run's encoders end with code 1.
    void drive() {
        settle();
        while (!running.empty()) {
            const auto it = endLast ? running.end() - 1 : running.begin();
            const int index = *it;
            running.erase(it);
            const Call& call = calls[static_cast<std::size_t>(index)];
            events.push_back("end " + nameOf(call.input));
            const std::uint32_t code =
                stopped || session->abortRequested() ? 1u : encode(*this, call);
            emit ended(index + 100, code, {});
            settle();
        }
    }

    // EncoderLauncher
    Started start(const ConversionFile& file, const std::string& partial) override {
        if (failStart && failStart(file.input))
            throw std::runtime_error("Could not find file lame");
        std::error_code unresolved;
        const std::filesystem::path privateFolder =
            std::filesystem::canonical(std::filesystem::path(partial).parent_path(), unresolved);
        calls.push_back({file.input, file.output, partial, privateFolder.parent_path().string(),
                         file.decoding});
        events.push_back("start " + nameOf(file.input));
        running.push_back(static_cast<int>(calls.size()) - 1);
        maxRunning = std::max(maxRunning, running.size());
        return {running.back() + 100, partial};
    }
    void stopAll() override { stopped = true; }
    // TagStore
    std::optional<TTagRec> read(const std::string& input,
                                std::vector<std::string>* repaired) override {
        return SourceTagReader::Read(input, repaired);
    }
    bool wantsTag(const std::string&, const TTagRec&) const override { return true; }
    bool write(const Request& r) override {
        EXPECT_TRUE(exists(r.file)) << "tagged before it is put in place";
        runningAtTag.push_back(running.size());
        tagThreads.push_back(std::this_thread::get_id());
        sourceTags.push_back(r.sourceTags);
        tagged.push_back(r.placeholderPath + "#" + std::to_string(r.fileNo) + "/" +
                         std::to_string(r.fileCount) + (r.encoderInfoOnly ? " info" : ""));
        return true;
    }
};

// Lengths for the output check: any file with content lasts 10 s, an empty one 0 s.
std::optional<double> fakeSeconds(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_size > 0 ? 10.0 : 0.0;
}

// Every file has the fake lengths, counted as stated, and is what its name says.
FileFinisher::Facts fakeFacts() {
    FileFinisher::Facts facts;
    facts.sourceSeconds = fakeSeconds;
    facts.outputSeconds = [](const std::string& output, const std::string&) {
        return fakeSeconds(output);
    };
    facts.countedSeconds = fakeSeconds;
    facts.notOfItsKind = [](const std::string&) { return std::string(); };
    return facts;
}

class ConversionSessionTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeHost host;
    RunOptions options;
    std::int64_t now = 0;
    std::unique_ptr<ConversionSession> session;

    ConversionSessionTest() { useSession(fakeFacts()); }

    // The session of the next runs, with these facts and, when given, another tag store.
    void useSession(FileFinisher::Facts facts, TagStore* tags = nullptr) {
        session = std::make_unique<ConversionSession>(
            host, tags ? *tags : host, RunCaptions(), [this] { return now; }, std::move(facts));
        // Files are finished at once, in the test's thread; what the session makes of the
        // result still comes from the event loop.
        session->setWorker([](std::function<void()> task) { task(); });
        host.attach(*session);
    }

    // Starts a run of the given files, as the batch run plans one.
    void runFiles(std::vector<ConversionFile> files) {
        RunPlan plan;
        plan.options = options;
        plan.fileCount = static_cast<int>(files.size());
        plan.files = std::move(files);
        session->start(std::move(plan));
    }

    // Starts a run of the list's rows, as the window plans one.
    void start(bool reencoding = false) {
        std::vector<OutputPlan::Row> rows;
        int selected = 0;
        for (const Row& row : host.rows) {
            rows.push_back({row.directory, row.fileName, row.selected});
            selected += row.selected ? 1 : 0;
        }
        RunPlan plan;
        plan.options = options;
        plan.reencoding = reencoding;
        plan.files = OutputPlan(options, std::move(rows), reencoding,
                                [](const TTagRec& source, const std::string& placeholderPath,
                                   int fileNo, int fileCount) {
                                    return TagFields::FileTags(TTagRec(), source, placeholderPath,
                                                               true, fileNo, fileCount);
                                })
                         .files();
        plan.stillSelected = [this](int row) {
            return host.rows[static_cast<std::size_t>(row)].selected;
        };
        plan.fileCount = selected;
        session->start(std::move(plan));
    }
    void addRow(const std::string& name, bool selected = true) {
        folder.write(name, "input");
        host.rows.push_back({name, folder.path(), selected, ""});
    }
    std::string path(const std::string& name) const { return folder.file(name); }
    // A whole run: started, then driven until its encoders have ended.
    void convert(bool reencoding = false) {
        start(reencoding);
        host.drive();
    }
    // The names in the folder, partial outputs included.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ConversionSessionTest, ConvertsSelectedRowsInOrderWithCaptionsCodesAndTags) {
    addRow("a.wav");
    addRow("skip.wav", false);
    addRow("b.WAV");
    addRow("c.aiff");
    host.removeFromList = false;
    now = 0;
    host.encode = [this](FakeHost&, const FakeHost::Call& c) {
        std::ofstream(c.partial) << "mp3";
        now += 83456 / 3;
        return 0u;
    };
    now = 2; // the elapsed time is measured from the start of the run
    convert();

    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_FALSE(host.calls[0].decoding);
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
    const std::vector<std::string> tail(host.memo.end() - 5, host.memo.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"OK", "Adding ID3v2 Tag... OK",
                                              ConversionSession::LogSeparator,
                                              "Elapsed time : 01:23.4", "Done"}));
    EXPECT_FALSE(host.busy);
    EXPECT_FALSE(session->isRunning());
    EXPECT_TRUE(host.progressHidden);
    EXPECT_EQ(host.closeCaption, "Close");
    EXPECT_EQ(host.rows.size(), 4u);
    EXPECT_EQ(host.finishedRuns, 1);
    // Each file was written under a partial name in a private folder in its folder and put
    // in place; the private folders are gone.
    EXPECT_NE(host.calls[0].partial, host.calls[0].output);
    EXPECT_EQ(host.calls[0].partialFolder, std::filesystem::canonical(folder.path()).string());
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"a.mp3", "a.wav", "b.WAV", "b.mp3", "c.aiff",
                                                       "c.mp3", "skip.wav"}));
}

TEST_F(ConversionSessionTest, RemovesEveryRowWithCodeZeroIncludingEarlierUnselectedOnes) {
    addRow("old.wav", false);
    host.rows[0].resultCode = "0";
    addRow("x.wav");
    addRow("fails.wav");
    host.encode = [](FakeHost&, const FakeHost::Call& c) {
        std::ofstream(c.partial) << "mp3 data";
        return c.input.find("fails") != std::string::npos ? 255u : 0u;
    };
    convert();
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].fileName, "fails.wav");
    EXPECT_EQ(host.rows[0].resultCode, "255");
    EXPECT_GE(host.renumbered, 1);
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Error!\nReturned value :255|Main|Encoding"}));
    EXPECT_TRUE(host.errorsShown);
}

TEST_F(ConversionSessionTest, MpegAudioIsDecodedWithoutNohistAndNotTagged) {
    addRow("song.mp3");
    convert();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(host.calls[0].decoding);
    EXPECT_EQ(host.calls[0].output, path("song.wav"));
    EXPECT_EQ(host.captions[0], "Decoding... (1 / 1)");
    EXPECT_TRUE(host.tagged.empty());
}

TEST_F(ConversionSessionTest, ReencodingNamesNewFilesAndTagsEncoderInfoOnly) {
    addRow("song.mp3");
    addRow("take.wav");
    convert(true);
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].output, path("song_NEW.mp3"));
    EXPECT_FALSE(host.calls[0].decoding);
    EXPECT_EQ(host.calls[1].output, path("take_NEW.mp3"));
    EXPECT_EQ(host.captions[0], "Re-encoding... (1 / 2)");
    EXPECT_EQ(host.tagged[0], path("song_NEW.mp3") + "#1/2 info");
    EXPECT_FALSE(session->isReencoding());
}

TEST(OutputPlanPaths, OutputFolderAndName) {
    RunOptions below;
    below.outputBesideInput = false;
    struct Case {
        std::string outDir, expected;
    } cases[] = {{"/out", "/out"},     {"/out/", "/out"}, {"/out/.", "/out"},
                 {"  /out  ", "/out"}, {"", "/in"},       {"   ", "/in"}};
    for (const auto& c : cases) {
        below.outputFolder = c.outDir;
        EXPECT_EQ(OutputPlan::outputFolder(below, "/in"), c.expected) << c.outDir;
    }
    RunOptions beside;
    beside.outputFolder = "/elsewhere";
    EXPECT_EQ(OutputPlan::outputFolder(beside, "/in"), "/in");
    EXPECT_EQ(OutputPlan::outputPath("/a.mp3 dir", "x.wav", false, false), "/a.mp3 dir/x.mp3");
    EXPECT_EQ(OutputPlan::outputPath("/d", "x.mp3", true, false), "/d/x.wav");
    EXPECT_EQ(OutputPlan::outputPath("/d", "x", false, true), "/d/x_NEW.mp3");
    EXPECT_EQ(OutputPlan::outputPath("", "x.aif", false, false), "/x.mp3");
}

TEST_F(ConversionSessionTest, UseBelowCreatesTheFolder) {
    addRow("a.wav");
    options.outputBesideInput = false;
    options.outputFolder = folder.file("new/deeper");
    convert();
    EXPECT_TRUE(exists(folder.file("new/deeper/a.mp3")));
}

TEST_F(ConversionSessionTest, InputFolderDeletedMeanwhileIsNotRecreated) {
    const std::string gone = folder.file("gone");
    host.rows.push_back({"a.wav", gone, true, ""});
    options.outputBesideInput = true;
    host.encode = [](FakeHost&, const FakeHost::Call&) { return 255u; }; // nowhere to write
    convert();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_FALSE(exists(gone));
}

// Outputs that were there before the run are asked about once, before the first file
// starts; the answer holds for every one of them.
TEST_F(ConversionSessionTest, ExistingOutputsAreAskedAboutOnceBeforeTheFirstFile) {
    struct Case {
        std::optional<ExistingAnswer> answer; // none: "Overwrite existing files" is on
        std::vector<std::string> converted;
        std::vector<std::string> names; // the folder's names afterwards
    } cases[] = {
        {ExistingAnswer::Overwrite, {"1", "2", "3"}, {"1.mp3", "2.mp3", "3.mp3"}},
        {ExistingAnswer::KeepBoth,
         {"1", "2", "3"},
         {"1 (2).mp3", "1.mp3", "2 (3).mp3", "2.mp3", "3 (2).mp3", "3.mp3"}},
        {ExistingAnswer::Skip, {}, {"1.mp3", "2.mp3", "3.mp3"}},
        {std::nullopt, {"1", "2", "3"}, {"1.mp3", "2.mp3", "3.mp3"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        host.reset();
        for (const char* n : {"1", "2", "3"}) {
            addRow(std::string(n) + ".wav");
            folder.write(std::string(n) + ".mp3", "old");
            host.rows.back().resultCode = "7";
        }
        folder.write("2 (2).mp3", "not ours either"); // a numbered name already taken
        host.existingAnswer = c.answer.value_or(ExistingAnswer::Skip);
        options.overwrite = !c.answer;
        host.removeFromList = false;
        convert();
        EXPECT_TRUE(host.questions.empty()) << "no question for a single file";
        EXPECT_EQ(host.existingQuestions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(host.events.front(), "ask existing") << "asked before the first file";
        }
        std::vector<std::string> converted;
        for (const auto& call : host.calls)
            converted.push_back(call.input.substr(call.input.size() - 5, 1));
        EXPECT_EQ(converted, c.converted);
        std::vector<std::string> names;
        for (const std::string& name : folderNames())
            if (endsWith(name, ".mp3") && name != "2 (2).mp3")
                names.push_back(name);
        EXPECT_EQ(names, c.names);
        const bool kept = c.answer == ExistingAnswer::KeepBoth || c.answer == ExistingAnswer::Skip;
        for (const char* n : {"1", "2", "3"})
            EXPECT_EQ(TempFolder::read(path(std::string(n) + ".mp3")) == "old", kept) << n;
        EXPECT_EQ(TempFolder::read(path("2 (2).mp3")), "not ours either");
        if (c.answer == ExistingAnswer::Skip) {
            // A skipped file keeps its code, and the log says why it was left.
            for (const auto& row : host.rows)
                EXPECT_EQ(row.resultCode, "7");
            EXPECT_EQ(host.memo.front(), "Skipped, the output exists: \"" + path("1.mp3") + "\"");
        }
    }
}

// The question lists the first few existing outputs and counts the rest; rows that are
// not selected, outputs that are new and outputs that would be the input are not asked about.
TEST_F(ConversionSessionTest, TheQuestionBeforeTheRunListsTheFirstExistingOutputs) {
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        addRow(n + ".wav", i != 8);
        if (i != 2)
            folder.write(n + ".mp3", "old");
    }
    addRow("9.mp3"); // decoded to 9.wav
    folder.write("9.wav", "old");
    host.existingAnswer = ExistingAnswer::Skip;
    convert();
    ASSERT_EQ(host.existingQuestions.size(), 1u);
    std::string listed;
    for (const char* n : {"1", "3", "4", "5", "6"})
        listed += path(std::string(n) + ".mp3") + "\n";
    EXPECT_EQ(host.existingQuestions[0],
              "7 of the new files already exist:\n" + listed +
                  "and 2 more\nOverwrite them, keep both (the new files get numbered names) or "
                  "skip them?");
    EXPECT_EQ(host.calls.size(), 1u); // 2.wav, whose output is new
    EXPECT_EQ(TempFolder::read(path("9.wav")), "old");
}

// Abort while the question before the run is open converts nothing.
TEST_F(ConversionSessionTest, AbortWhileTheQuestionBeforeTheRunIsOpenConvertsNothing) {
    addRow("1.wav");
    folder.write("1.mp3", "old");
    host.deferAnswers = true;
    start(false);
    EXPECT_TRUE(session->isRunning());
    EXPECT_TRUE(host.calls.empty());
    session->abort();
    std::exchange(host.openExistingQuestion, {})(ExistingAnswer::Overwrite);
    EXPECT_FALSE(session->isRunning());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(TempFolder::read(path("1.mp3")), "old");
    EXPECT_EQ(host.memo.back(), "Operation aborted by user!");
}

// A batch run, and an output that appears while the run goes on, keep the question of one
// file in its turn, with its answers: Yes and No for the file, Yes to All and No to All for
// the rest of the run.
TEST_F(ConversionSessionTest, OverwriteAnswersInTheirTurn) {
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
    host.rows = {{"batch", folder.path(), true, ""}}; // a batch run's files are row 0
    for (const auto& c : cases) {
        host.calls.clear();
        host.questions.clear();
        host.captions.clear();
        std::vector<ConversionFile> files;
        for (const char* n : {"1", "2", "3"}) {
            folder.write(std::string(n) + ".wav", "input");
            folder.write(std::string(n) + ".mp3", "old");
            ConversionFile file;
            file.fileNo = static_cast<int>(files.size()) + 1;
            file.input = path(std::string(n) + ".wav");
            file.output = path(std::string(n) + ".mp3");
            files.push_back(file);
        }
        host.answers.assign(c.answers.begin(), c.answers.end());
        options.overwrite = c.overwrite;
        runFiles(files);
        host.drive();
        EXPECT_EQ(static_cast<int>(host.questions.size()), c.questions);
        EXPECT_TRUE(host.existingQuestions.empty());
        std::vector<std::string> converted;
        std::vector<std::string> expectedCaptions;
        for (const auto& call : host.calls) {
            const std::string number = call.input.substr(call.input.size() - 5, 1);
            converted.push_back(number);
            expectedCaptions.push_back("Encoding... (" + number + " / 3)");
        }
        EXPECT_EQ(converted, c.converted);
        EXPECT_EQ(host.captions, expectedCaptions);
    }
    EXPECT_EQ(host.questions.size(), 0u);
    options.overwrite = false;
    // An output made by someone else after the run was planned is asked about in its turn.
    host.rows.clear();
    addRow("p.wav");
    addRow("q.wav");
    host.encode = [this](FakeHost&, const FakeHost::Call& call) {
        std::ofstream(call.partial) << "mp3 data";
        folder.write("q.mp3", "appeared");
        return 0u;
    };
    host.answers = {QueryAnswer::No};
    convert();
    EXPECT_TRUE(host.existingQuestions.empty());
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0],
              "File \"" + path("q.mp3") + "\" already exists!\nDo you wish to overwrite it?");
    EXPECT_EQ(TempFolder::read(path("q.mp3")), "appeared");
}

TEST_F(ConversionSessionTest, AbortInSecondFileDeletesItsOutputAndKeepsRows) {
    addRow("1.wav");
    addRow("2.wav");
    addRow("3.wav");
    folder.write("2.mp3", "old");
    options.overwrite = true;
    host.encode = [](FakeHost& h, const FakeHost::Call& c) {
        std::ofstream(c.partial) << "partial";
        if (h.calls.size() == 2) {
            h.session->abort();
            return 1u; // the encoder killed by Abort
        }
        return 0u;
    };
    convert();
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_TRUE(exists(path("1.mp3")));
    // The file that was to be replaced is kept as it was; no partial file is left.
    EXPECT_EQ(TempFolder::read(path("2.mp3")), "old");
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"1.mp3", "1.wav", "2.mp3", "2.wav", "3.wav"}));
    ASSERT_EQ(host.rows.size(), 3u);
    EXPECT_EQ(host.rows[1].resultCode, "1");
    EXPECT_EQ(host.rows[2].resultCode, "");
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.memo.back(), "Operation aborted by user!");
    EXPECT_EQ(host.memo[host.memo.size() - 2], ConversionSession::LogSeparator);
    EXPECT_FALSE(host.progressHidden);
}

// "Abort after current file" lets the running file complete as any other: tagged, its
// input deleted, its row removed; nothing more starts, and the program still closes.
TEST_F(ConversionSessionTest, AbortAfterCurrentLetsTheFileCompleteFullyAndStillCloses) {
    addRow("1.wav");
    addRow("2.wav");
    addRow("3.wav");
    options.deleteInput = true;
    host.closeAfterRun = true;
    host.encode = [](FakeHost& h, const FakeHost::Call& c) {
        std::ofstream(c.partial) << "complete";
        if (h.calls.size() == 2)
            h.session->abortAfterCurrent();
        return 0u;
    };
    convert();
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.tagged.size(), 2u);
    EXPECT_FALSE(exists(path("1.wav")));
    EXPECT_FALSE(exists(path("2.wav")));
    EXPECT_TRUE(exists(path("2.mp3")));
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].fileName, "3.wav");
    EXPECT_TRUE(host.exited);
    EXPECT_EQ(host.memo.back(), "Operation aborted by user!");
}

TEST_F(ConversionSessionTest, ExitCodeIsStoredUnsigned) {
    addRow("a.wav");
    host.encode = [](FakeHost&, const FakeHost::Call&) { return 0xFFFFFFFFu; };
    convert();
    EXPECT_EQ(host.rows[0].resultCode, "4294967295");
    EXPECT_EQ(host.errors[0], "Error!\nReturned value :4294967295|Main|Encoding");
}

// The exit code alone never costs an input: only an output as long as its input is.
TEST_F(ConversionSessionTest, DeletesInputOnlyWhenTheOutputLastsAsLongAsTheInput) {
    addRow("good.wav");
    addRow("empty.wav");
    addRow("none.mp3");
    options.deleteInput = true;
    host.removeFromList = false;
    host.encode = [](FakeHost&, const FakeHost::Call& c) {
        if (c.input.find("good") != std::string::npos)
            std::ofstream(c.partial) << "data";
        return 0u;
    };
    convert();
    EXPECT_FALSE(exists(path("good.wav")));
    EXPECT_TRUE(exists(path("empty.wav")));
    EXPECT_TRUE(exists(path("none.mp3")));
    EXPECT_EQ(host.rows[0].resultCode, "0");
    EXPECT_EQ(host.rows[1].resultCode, "1");
    EXPECT_EQ(host.rows[2].resultCode, "1");
    ASSERT_EQ(host.errors.size(), 2u);
    // An output with no audio never takes the real name.
    EXPECT_EQ(host.errors[0],
              "The output lasts 0:00 of 0:10: the source is damaged or incomplete\n" +
                  path("empty.wav") + "|Main|Encoding");
    EXPECT_FALSE(exists(path("empty.mp3")));
}

// Every output, not only one whose input is to go, must last as long as its source says;
// one that falls short fails, is counted so and never takes the real name.
TEST_F(ConversionSessionTest, OutputShorterThanItsSourceFails) {
    struct Case {
        double source, output;
        bool converted;
    };
    const Case cases[] = {{60.0, 60.0, true},  {60.0, 59.0, true}, {60.0, 23.8, false},
                          {60.0, 0.0, false},  {0.5, 0.0, true},   {100.0, 97.0, false},
                          {100.0, 98.5, true}, {60.0, 120.0, true}};
    for (const Case& c : cases) {
        FileFinisher::Facts facts = fakeFacts();
        facts.sourceSeconds = [&c](const std::string&) { return std::optional<double>(c.source); };
        facts.outputSeconds = [&c](const std::string&, const std::string&) {
            return c.output > 0 ? std::optional<double>(c.output) : std::nullopt;
        };
        useSession(facts);
        host.rows.clear();
        host.errors.clear();
        addRow("a.wav");
        options.summarize = true;
        host.removeFromList = false;
        start(false);
        host.drive();
        SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.output));
        EXPECT_EQ(exists(path("a.mp3")), c.converted);
        EXPECT_EQ(host.rows[0].resultCode, c.converted ? "0" : "1");
        EXPECT_EQ(host.errors.size(), c.converted ? 0u : 1u);
        EXPECT_NE(host.summary.find(c.converted ? "0 failed" : "1 failed"), std::string::npos);
        std::remove(path("a.mp3").c_str());
    }
}

// A source that is not what its name says is refused before any encoder sees it.
TEST_F(ConversionSessionTest, SourceNotOfItsKindIsRefusedBeforeEncoding) {
    FileFinisher::Facts facts = fakeFacts();
    facts.notOfItsKind = [](const std::string& input) {
        return input.find("noise") != std::string::npos ? std::string("FLAC") : std::string();
    };
    useSession(facts);
    addRow("noise.flac");
    addRow("good.flac");
    options.tagFromSource = false;
    options.deleteInput = true;
    host.removeFromList = false;
    start(false);
    host.drive();
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].input, path("good.flac"));
    EXPECT_EQ(host.rows[0].resultCode, "1");
    EXPECT_TRUE(exists(path("noise.flac")));
    EXPECT_FALSE(exists(path("noise.mp3")));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0],
              "\"" + path("noise.flac") +
                  "\" is not in the FLAC format: it is not converted|Main|Encoding");
}

// What one file of a run wrote no later file of the run replaces, also where the two
// names meet only on the disk; the later one fails and says which row wrote the file.
TEST_F(ConversionSessionTest, AnOutputWrittenInTheRunIsNeverReplacedByAnother) {
    addRow("a.wav");
    addRow("b.wav");
    ::mkdir(path("out").c_str(), 0755);
    ::symlink(path("out").c_str(), path("alias").c_str());
    ConversionFile first{0, 1, path("a.wav"), path("out/same.mp3")};
    ConversionFile second{1, 2, path("b.wav"), path("alias/same.mp3")};
    host.removeFromList = false;
    options.overwrite = true;
    options.deleteInput = true;
    host.encode = [](FakeHost&, const FakeHost::Call& c) {
        std::ofstream(c.partial) << "from " << FakeHost::nameOf(c.input);
        return 0u;
    };
    runFiles({first, second});
    host.drive();
    EXPECT_EQ(TempFolder::read(path("out/same.mp3")), "from a.wav");
    EXPECT_TRUE(exists(path("b.wav")));
    EXPECT_EQ(host.rows[1].resultCode, "1");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "File \"" + path("alias/same.mp3") +
                                  "\" was written earlier in this run by row 1.|Main|Encoding");
}

// Before a source goes, its output is compared with the audio the source really holds,
// counted by decoding, not with what its header says.
TEST_F(ConversionSessionTest, DeletingComparesWithTheCountedAudio) {
    FileFinisher::Facts facts = fakeFacts();
    facts.countedSeconds = [](const std::string& input) {
        return input.find("chained") != std::string::npos ? std::optional<double>(20.0)
                                                          : fakeSeconds(input);
    };
    useSession(facts);
    addRow("chained.ogg");
    addRow("plain.ogg");
    options.deleteInput = true;
    host.removeFromList = false;
    start(false);
    host.drive();
    EXPECT_TRUE(exists(path("chained.ogg")));
    EXPECT_TRUE(exists(path("chained.mp3")));
    EXPECT_EQ(host.rows[0].resultCode, "1");
    EXPECT_FALSE(exists(path("plain.ogg")));
    EXPECT_EQ(host.rows[1].resultCode, "0");
}

TEST_F(ConversionSessionTest, MissingInputIsLoggedAndStillHandedToTheEncoder) {
    host.rows.push_back({"gone.wav", folder.path(), true, ""});
    host.encode = [](FakeHost&, const FakeHost::Call&) { return 255u; };
    convert();
    EXPECT_EQ(host.calls.size(), 1u);
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_EQ(host.errors[0], "File \"" + path("gone.wav") + "\" does not exists!|Main|Encoding");
}

TEST_F(ConversionSessionTest, EncoderThatCannotStartEndsTheRunThenIsReported) {
    addRow("a.wav");
    host.failStart = [](const std::string&) { return true; };
    convert();
    EXPECT_FALSE(session->isRunning());
    EXPECT_FALSE(host.busy);
    EXPECT_EQ(host.memo.back(), "Done");
    ASSERT_TRUE(host.startFailure);
    EXPECT_THROW(std::rethrow_exception(host.startFailure), std::runtime_error);
    EXPECT_EQ(host.finishedRuns, 1);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"a.wav"}));
}

// The window's thread never waits for the disk: each file is tagged, checked and put in
// place on a thread of the session's own, and its result comes back by the event loop.
TEST_F(ConversionSessionTest, FilesAreFinishedAwayFromTheSessionsThread) {
    session = std::make_unique<ConversionSession>(
        host, host, RunCaptions(), [this] { return now; }, fakeFacts());
    host.attach(*session);
    for (const char* name : {"1.wav", "2.wav", "3.wav"})
        addRow(name);
    start(false);
    while (session->isRunning()) {
        host.drive();
        if (session->isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    ASSERT_EQ(host.tagThreads.size(), 3u);
    for (const std::thread::id thread : host.tagThreads)
        EXPECT_NE(thread, std::this_thread::get_id());
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        EXPECT_TRUE(exists(path(name))) << name;
    EXPECT_EQ(host.finishedCounts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.memo.back(), "Done");
}

TEST_F(ConversionSessionTest, TagFailureIsLoggedAndKeepsTheInput) {
    struct FailingTags : TagStore {
        std::optional<TTagRec> read(const std::string&, std::vector<std::string>*) override {
            return std::nullopt;
        }
        bool wantsTag(const std::string&, const TTagRec&) const override { return true; }
        bool write(const Request&) override { return false; }
    } tags;
    useSession(fakeFacts(), &tags);
    addRow("a.wav");
    addRow("b.wav");
    options.deleteInput = true;
    start(false);
    host.drive();
    EXPECT_EQ(std::count(host.memo.begin(), host.memo.end(), "Adding ID3v2 Tag... Error!"), 2);
    ASSERT_EQ(host.errors.size(), 2u);
    EXPECT_EQ(host.errors[0], "Error!\nAdding ID3v2 Tag... " + path("a.mp3") + "|Main|AddTag");
    EXPECT_TRUE(exists(path("a.wav")));
    EXPECT_TRUE(exists(path("b.wav")));
    EXPECT_TRUE(exists(path("a.mp3")));
}

// FLAC and Ogg files hand their tags to the tagger when they are converted; other kinds,
// re-encoding and the check box turned off hand over nothing.
TEST_F(ConversionSessionTest, SourceTagsAreReadWhenTheFileIsConverted) {
    writeSineWav(path("tone.wav"), 0.2);
    SourceFileTags tags;
    tags.fields = {{"ARTIST", "Ёлка"}, {"TRACKNUMBER", "2/9"}};
    tags.coverData = "cover";
    writeSourceFile(path("tone.wav"), path("a.flac"), tags);
    writeSourceFile(path("tone.wav"), path("b.ogg"), tags);
    host.rows = {{"a.flac", folder.path(), true, ""},
                 {"b.ogg", folder.path(), true, ""},
                 {"tone.wav", folder.path(), true, ""}};
    host.removeFromList = false;
    options.overwrite = true;
    convert();
    ASSERT_EQ(host.sourceTags.size(), 3u);
    for (int file : {0, 1}) {
        EXPECT_EQ(host.sourceTags[file].Artist, "Ёлка") << file;
        EXPECT_EQ(host.sourceTags[file].TrackNo, "2") << file;
        EXPECT_EQ(host.sourceTags[file].TrackCount, "9") << file;
        EXPECT_EQ(host.sourceTags[file].CoverData, "cover") << file;
    }
    EXPECT_EQ(host.sourceTags[2].Artist, "");
    EXPECT_EQ(host.calls[0].input, path("a.flac"));
    EXPECT_EQ(host.calls[0].output, path("a.mp3"));
    EXPECT_TRUE(host.errors.empty());

    options.tagFromSource = false;
    host.sourceTags.clear();
    convert();
    ASSERT_EQ(host.sourceTags.size(), 3u);
    for (const TTagRec& source : host.sourceTags)
        EXPECT_EQ(source.Artist + source.CoverData, "");
}

TEST_F(ConversionSessionTest, UnreadableSourceTagsAreLoggedAndTheFileStillConverted) {
    addRow("broken.flac"); // holds text, not FLAC
    addRow("fine.wav");
    convert();
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.tagged.size(), 2u);
    EXPECT_EQ(host.rows.size(), 0u); // both converted and removed
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Cannot read the tags of \"" +
                                                     path("broken.flac") + "\"|Main|Encoding"}));
    EXPECT_TRUE(host.errorsShown);
}

// ---- several encoders at once ----

class ParallelSessionTest : public ConversionSessionTest {
protected:
    void SetUp() override {
        options.encoderSlots = 2;
        host.removeFromList = false;
        for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"})
            addRow(name);
    }
};

TEST_F(ParallelSessionTest, StartsInListOrderKeepsOrdinalsAndCountsEndedFiles) {
    host.endLast = true; // every file started later ends first
    host.rows[2].selected = false;
    convert();
    EXPECT_EQ(host.maxRunning, 2u);
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"start 1.wav", "start 2.wav", "end 2.wav", "start 4.wav",
                                        "end 4.wav", "start 5.wav", "end 5.wav", "end 1.wav"}));
    // The tag number is the file's place among the selected rows, whatever order they end in.
    EXPECT_EQ(host.tagged,
              (std::vector<std::string>{path("2.mp3") + "#2/4", path("4.mp3") + "#3/4",
                                        path("5.mp3") + "#4/4", path("1.mp3") + "#1/4"}));
    // The caption counts the started files, as one at a time.
    EXPECT_EQ(host.captions,
              (std::vector<std::string>{"Encoding... (1 / 4)", "Encoding... (2 / 4)",
                                        "Encoding... (3 / 4)", "Encoding... (4 / 4)"}));
    EXPECT_EQ(host.finishedCounts, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(host.rows[0].resultCode, "0");
    EXPECT_EQ(host.rows[2].resultCode, "");
    // Each file's result and tag lines stay together, said to belong to its encoder run.
    const std::vector<std::string> firstBlock(host.memo.begin(), host.memo.begin() + 2);
    EXPECT_EQ(firstBlock, (std::vector<std::string>{"OK", "Adding ID3v2 Tag... OK"}));
    EXPECT_EQ(host.lineOwners[0], 101); // 2.wav, the second encoder run
    EXPECT_EQ(host.lineOwners[1], 101);
    EXPECT_EQ(host.lineOwners.back(), -1); // the run's closing lines
}

TEST_F(ParallelSessionTest, TheQuestionAboutExistingOutputsComesBeforeAnyFileStarts) {
    for (const char* name : {"2.mp3", "3.mp3"})
        folder.write(name, "old");
    host.existingAnswer = ExistingAnswer::Skip;
    convert();
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"ask existing", "start 1.wav", "start 4.wav", "end 1.wav",
                                        "start 5.wav", "end 4.wav", "end 5.wav"}));
    EXPECT_EQ(TempFolder::read(path("3.mp3")), "old");
    EXPECT_EQ(host.rows[2].resultCode, "");
}

TEST_F(ParallelSessionTest, AbortEndsEveryRunningFileAndRemovesTheirOutputs) {
    host.encode = [](FakeHost& h, const FakeHost::Call& c) {
        std::ofstream(c.partial) << "partial";
        if (c.input.find("3.wav") != std::string::npos)
            h.session->abort();
        return h.session->abortRequested() ? 1u : 0u;
    };
    convert();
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

TEST_F(ParallelSessionTest, AbortAfterCurrentLetsTheRunningFilesComplete) {
    options.deleteInput = true;
    host.encode = [](FakeHost& h, const FakeHost::Call& c) {
        std::ofstream(c.partial) << "complete";
        if (c.input.find("2.wav") != std::string::npos)
            h.session->abortAfterCurrent();
        return 0u;
    };
    convert();
    EXPECT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.tagged.size(), 3u);
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        EXPECT_TRUE(exists(path(name))) << name;
    for (const char* name : {"1.wav", "2.wav", "3.wav"})
        EXPECT_FALSE(exists(path(name))) << name;
    EXPECT_EQ(host.rows[2].resultCode, "0");
}

TEST_F(ParallelSessionTest, AFailedStartStopsTheRunningFilesAndKeepsWhatTheyReplace) {
    host.failStart = [](const std::string& input) {
        return input.find("2.wav") != std::string::npos;
    };
    options.overwrite = true;
    std::ofstream(path("1.mp3")) << "old";
    convert();
    EXPECT_TRUE(host.stopped);
    EXPECT_TRUE(host.startFailure);
    EXPECT_EQ(TempFolder::read(path("1.mp3")), "old");
    EXPECT_FALSE(session->isRunning());
    EXPECT_FALSE(host.busy);
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"1.mp3", "1.wav", "2.wav", "3.wav", "4.wav", "5.wav"}));
}

// A free slot takes the next file at once; the ended file is tagged (which waits for the
// disk) while the next encoder already runs.
TEST_F(ParallelSessionTest, FreeSlotTakesTheNextFileBeforeTheEndedOneIsTagged) {
    convert();
    EXPECT_EQ(host.runningAtTag, (std::vector<std::size_t>{2, 2, 2, 1, 0}));
    EXPECT_EQ(host.finishedCounts, (std::vector<int>{1, 2, 3, 4, 5}));
}

// A start that fails while an ended file is finishing leaves that file converted: it had
// ended before the failure.
TEST_F(ParallelSessionTest, AStartFailingWhileAFileFinishesKeepsThatFile) {
    host.failStart = [](const std::string& input) {
        return input.find("3.wav") != std::string::npos;
    };
    convert();
    EXPECT_TRUE(host.startFailure);
    EXPECT_EQ(host.rows[0].resultCode, "0");
    EXPECT_TRUE(exists(path("1.mp3")));
    EXPECT_FALSE(exists(path("2.mp3"))) << "stopped by the failed start";
    EXPECT_FALSE(session->isRunning());
}

// Rows whose names meet get outputs of their own: no output of the run is another row's
// output or input, with Overwrite and Delete input too, so every input is either intact or
// converted in full and two encoders write what one writes.
TEST_F(ParallelSessionTest, RowsWhoseNamesMeetKeepEveryFile) {
    host.rows.clear();
    addRow("a.wav");
    addRow("a.flac"); // the same output as a.wav
    addRow("x.mp3");  // decoded to x.wav, the next row's input
    addRow("x.wav");  // encoded to x.mp3, the previous row's input
    options.overwrite = true;
    options.deleteInput = true;
    host.removeFromList = false;
    host.encode = [](FakeHost&, const FakeHost::Call& c) {
        std::ofstream(c.partial) << "from " << FakeHost::nameOf(c.input);
        return 0u;
    };
    convert();
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "a (2).mp3",
                                        "a.mp3", "x (2).mp3", "x (2).wav"}));
    EXPECT_EQ(TempFolder::read(path("a.mp3")), "from a.wav");
    EXPECT_EQ(TempFolder::read(path("a (2).mp3")), "from a.flac");
    EXPECT_EQ(TempFolder::read(path("x (2).wav")), "from x.mp3");
    EXPECT_EQ(TempFolder::read(path("x (2).mp3")), "from x.wav");
}

// A question in a file's turn waits for its answer on the event loop while the running
// files go on; Abort while it is open converts nothing more.
TEST_F(ParallelSessionTest, OpenQuestionLetsRunningFilesFinishAndAbortWithdrawsIt) {
    host.deferAnswers = true;
    host.encode = [this](FakeHost&, const FakeHost::Call& call) {
        std::ofstream(call.partial) << "mp3 data";
        folder.write("3.mp3", "appeared");
        return 0u;
    };
    start(false);
    EXPECT_EQ(host.events, (std::vector<std::string>{"start 1.wav", "start 2.wav"}));
    // 1 ends and 3.mp3 appears: the question for 3 comes while 2 runs.
    const int first = host.running.front();
    host.running.erase(host.running.begin());
    host.encode(host, host.calls[static_cast<std::size_t>(first)]);
    emit host.ended(first + 100, 0, {});
    settle();
    EXPECT_EQ(host.events.back(), "ask");
    host.drive();
    EXPECT_TRUE(session->isRunning());
    EXPECT_TRUE(exists(path("2.mp3")));
    session->abort();
    std::exchange(host.openQuestion, {})(QueryAnswer::Closed);
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(TempFolder::read(path("3.mp3")), "appeared");
    EXPECT_EQ(host.memo.back(), "Operation aborted by user!");
}

} // namespace

// The window's run ends by saying what it did: converted, skipped (an output that was
// there and not replaced), failed, the time taken and the sizes read and written.
TEST_F(ConversionSessionTest, TheEndOfARunSaysWhatHappened) {
    ::mkdir(path("in").c_str(), 0755);
    ::mkdir(path("in/cd2").c_str(), 0755);
    const auto inputRow = [this](const std::string& folderName, const std::string& name,
                                 const std::string& content, bool selected) {
        folder.write(folderName + "/" + name, content);
        host.rows.push_back({name, path(folderName), selected, ""});
    };
    inputRow("in", "one.wav", std::string(3'000'000, 'w'), true);
    inputRow("in/cd2", "two.wav", "input", true);
    inputRow("in", "kept.wav", "input", true);
    inputRow("in", "bad.wav", "input", true);
    inputRow("in", "unselected.wav", "input", false);
    folder.write("in/kept.mp3", "there before");
    host.answers = {QueryAnswer::No};
    options.summarize = true;
    host.encode = [this](FakeHost&, const FakeHost::Call& c) {
        now += 41'000;
        if (c.input.find("bad") != std::string::npos)
            return 1u;
        std::ofstream(c.partial) << std::string(
            c.input.find("one") != std::string::npos ? 250'000 : 50'000, 'm');
        return 0u;
    };
    convert();

    const std::string expected =
        "2 converted, 1 skipped, 1 failed in 2:03 (in 3.0 MB -> out 0.3 MB)";
    // The display says it; the log ends with "Done" as it always did.
    EXPECT_EQ(host.memo.back(), "Done");
    EXPECT_EQ(std::find(host.memo.begin(), host.memo.end(), expected), host.memo.end());
    EXPECT_EQ(host.summary, expected);
    EXPECT_EQ(host.summaryFolder, path("in"));

    // Nothing converted: no folder to open.
    host.answers = {QueryAnswer::No};
    for (auto& row : host.rows)
        row.selected = row.fileName == "kept.wav";
    convert();
    EXPECT_EQ(host.summary.substr(0, 34), "0 converted, 1 skipped, 0 failed i");
    EXPECT_EQ(host.summaryFolder, "");
}

TEST(RunReportText, CommonFolderSizesAndDurations) {
    EXPECT_EQ(OutputPlan::commonFolder({"/m/A/1.mp3", "/m/B/1.mp3"}), "/m");
    EXPECT_EQ(OutputPlan::commonFolder({"/m/A/1.mp3", "/m/AB/1.mp3"}), "/m");
    EXPECT_EQ(OutputPlan::commonFolder({"/m/A/1.mp3"}), "/m/A");
    EXPECT_EQ(OutputPlan::commonFolder({"/a/1.mp3", "/b/1.mp3"}), "/");
    EXPECT_EQ(OutputPlan::commonFolder({}), "");
    EXPECT_EQ(RunReport::sizeText(412'000'000), "412 MB");
    EXPECT_EQ(RunReport::sizeText(420'000), "0.4 MB");
    EXPECT_EQ(RunReport::durationText(83'400), "1:23");
    EXPECT_EQ(RunReport::durationText(3'723'000), "1:02:03");
}

// "Keep folder structure": each output goes below the output folder at its input's path
// relative to the deepest folder holding the run's inputs; without it two albums' first
// tracks meet in one file, which the later row asks about, naming the row that wrote it.
TEST_F(ConversionSessionTest, FolderTreesAreKeptAndClashesWithinTheRunAreNamed) {
    const auto inputRow = [this](const std::string& folderName, const std::string& name) {
        ::mkdir(path(folderName).c_str(), 0755);
        folder.write(folderName + "/" + name, "input");
        host.rows.push_back({name, path(folderName), true, ""});
    };
    ::mkdir(path("m").c_str(), 0755);
    inputRow("m/A", "1.wav");
    inputRow("m/B", "1.wav");
    options.outputBesideInput = false;
    options.outputFolder = path("out");
    host.removeFromList = false;
    options.keepFolders = true;
    convert();
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(exists(path("out/A/1.mp3")));
    EXPECT_TRUE(exists(path("out/B/1.mp3")));

    // Without it the later row's output is numbered: the run keeps both, asking nothing.
    options.keepFolders = false;
    options.overwrite = true;
    options.deleteInput = true;
    convert();
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(exists(path("out/1.mp3")));
    EXPECT_TRUE(exists(path("out/1 (2).mp3")));
}

// "Skip existing files": outputs there before the run stay, without a question, and are
// named in the log; the others are converted.
TEST_F(ConversionSessionTest, SkipExistingFilesLeavesOutputsThatWereThere) {
    addRow("a.wav");
    addRow("b.wav");
    folder.write("a.mp3", "old");
    options.skipExisting = true;
    host.removeFromList = false;
    options.summarize = true;
    convert();
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(TempFolder::read(path("a.mp3")), "old");
    EXPECT_TRUE(exists(path("b.mp3")));
    EXPECT_NE(std::find(host.memo.begin(), host.memo.end(),
                        "Skipped, the output exists: \"" + path("a.mp3") + "\""),
              host.memo.end());
    EXPECT_EQ(host.summary.substr(0, 32), "1 converted, 1 skipped, 0 failed");
}

// "File names from tags": new MP3s below the output folder are named from the fields their
// tags get; two rows yielding one name are known when the run is planned, and the later
// one is numbered. Decoded files keep their names, and the title
// placeholder of a named file sees the input's name.
TEST_F(ConversionSessionTest, FileNamesFromTagsAreKnownWhenTheRunIsPlanned) {
    writeSineWav(path("tone.wav"), 0.2);
    const auto flac = [this](const std::string& name, const std::string& title) {
        SourceFileTags tags;
        tags.fields = {{"ARTIST", "AC/DC"}, {"TITLE", title}, {"TRACKNUMBER", "4"}};
        writeSourceFile(path("tone.wav"), path(name), tags);
        host.rows.push_back({name, folder.path(), true, ""});
    };
    flac("a.flac", "Same");
    flac("b.flac", "Same");
    addRow("c.wav");
    addRow("d.mp3");
    options.outputBesideInput = false;
    options.outputFolder = path("out");
    host.removeFromList = false;
    options.namesFromTags = true;
    options.namePattern = "<artist>/<track> - <title>";
    convert();
    ASSERT_EQ(host.calls.size(), 4u);
    EXPECT_EQ(host.calls[0].output, path("out/AC_DC/04 - Same.mp3"));
    EXPECT_EQ(host.calls[1].output, path("out/AC_DC/04 - Same (2).mp3"));
    // Without tags of its own the file has the run's number and no title.
    EXPECT_EQ(host.calls[2].output, path("out/03.mp3"));
    EXPECT_EQ(host.calls[3].output, path("out/d.wav"));
    EXPECT_TRUE(host.questions.empty());
    ASSERT_EQ(host.tagged.size(), 3u);
    EXPECT_EQ(host.tagged[0], path("a.flac") + "#1/4");

    // Without the output folder the check box names nothing.
    options.outputBesideInput = true;
    host.calls.clear();
    options.overwrite = true;
    convert();
    ASSERT_EQ(host.calls.size(), 4u);
    EXPECT_EQ(host.calls[0].output, path("a.mp3"));
}

// A two-disc album whose discs share track numbers and titles gets names of its own under
// the default pattern: the disc goes in front of the track when the run's rows of the album
// have several disc numbers or the tags give a disc total above 1; no name is numbered and
// nothing is asked.
TEST_F(ConversionSessionTest, TheDiscsOfAnAlbumGetNamesOfTheirOwn) {
    writeSineWav(path("tone.wav"), 0.2);
    const auto flac = [this](const std::string& name, const std::string& album,
                             const std::string& disc, const std::string& discTotal) {
        SourceFileTags tags;
        tags.fields = {{"ARTIST", "Band"},
                       {"ALBUM", album},
                       {"TITLE", "Intro"},
                       {"TRACKNUMBER", "1"},
                       {"DISCNUMBER", disc}};
        if (!discTotal.empty())
            tags.fields.push_back({"DISCTOTAL", discTotal});
        writeSourceFile(path("tone.wav"), path(name), tags);
        host.rows.push_back({name, folder.path(), true, ""});
    };
    flac("a1.flac", "Live", "1", "");
    flac("a2.flac", "Live", "2", "");
    flac("b1.flac", "Boxed", "1", "3"); // one disc of three in the run
    flac("c1.flac", "Single", "1", "1");
    flac("c2.flac", "Other", "1", "");
    options.outputBesideInput = false;
    options.outputFolder = path("out");
    host.removeFromList = false;
    options.namesFromTags = true;
    options.namePattern = FileNamePattern::DefaultPattern;
    convert();
    ASSERT_EQ(host.calls.size(), 5u);
    EXPECT_EQ(host.calls[0].output, path("out/Band/Live/1-01 - Intro.mp3"));
    EXPECT_EQ(host.calls[1].output, path("out/Band/Live/2-01 - Intro.mp3"));
    EXPECT_EQ(host.calls[2].output, path("out/Band/Boxed/1-01 - Intro.mp3"));
    EXPECT_EQ(host.calls[3].output, path("out/Band/Single/01 - Intro.mp3"));
    EXPECT_EQ(host.calls[4].output, path("out/Band/Other/01 - Intro.mp3"));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(host.existingQuestions.empty());
}
