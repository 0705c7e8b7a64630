#include "engine/console_arguments.h"
#include "engine/console_run_error.h"
#include "engine/encoder_pool.h"
#include "util/hex_text.h"
#include "util/process_table.h"

#include "encoder_run.h"
#include "eventually.h"
#include "process_state.h"
#include "temp_folder.h"
#include "unprivileged_child.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
const std::string FakeChild = FAKE_CONSOLE_CHILD;

using PoolRun = EncoderRun;

std::uint32_t runFake(const Lines& arguments, Lines* list = nullptr,
                      std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait) {
    return PoolRun(exitWait).run(FakeChild, arguments, list);
}

// Opening a FIFO for writing and closing it releases a fake child waiting on it.
void release(const std::string& fifo) {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ::close(fd);
}

std::string makeFifo(const TempFolder& folder) {
    const std::string path = folder.file("fifo");
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

std::size_t countDescriptors() {
    std::size_t count = 0;
    for (int fd = 0; fd < 1024; ++fd)
        count += ::fcntl(fd, F_GETFD) != -1;
    return count;
}

TEST(EncoderPool, ExitCodes) {
    const std::pair<Lines, std::uint32_t> cases[] = {
        {{"exit", "0"}, 0},           {{"exit", "3"}, 3},         {{"exit", "255"}, 255},
        {{"signal", "15"}, 128 + 15}, {{"signal", "2"}, 128 + 2},
    };
    for (const auto& [arguments, code] : cases) {
        EXPECT_EQ(runFake(arguments), code) << arguments[0] << " " << arguments[1];
    }
}

// Whether any process of the group is still there (zombies reaped by init count until
// they are gone).
bool groupAlive(int group) {
    return ::kill(-group, 0) == 0;
}

// Abort on a line, while the child is silent, while it is stopped, and for a "#!"
// script: the very process and its whole group are killed at once, exit code 1.
TEST(EncoderPool, StopKillsTheChildAndItsGroupAtOnce) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    const std::string script = folder.write("encoder", "#!/bin/sh\nsleep 600 &\nsleep 600\n");
    ::chmod(script.c_str(), 0700);
    enum class StopAt { Line, Start };
    struct Case {
        const char* name;
        std::string program;
        Lines arguments;
        StopAt stopAt;
        bool holdAtLine; // SIGSTOP the child when it prints
    };
    const Case cases[] = {
        {"printing child, stopped at its line", FakeChild, {"ready"}, StopAt::Line, false},
        {"silent child with a grandchild", FakeChild, {"family", fifo}, StopAt::Start, false},
        {"child held by SIGSTOP", FakeChild, {"ready"}, StopAt::Line, true},
        {"silent #! script with children", script, {}, StopAt::Start, false},
    };
    for (const Case& c : cases) {
        PoolRun run;
        run.onLine = [&](int job, const std::string& line) {
            if (line != "ready")
                return;
            if (c.holdAtLine)
                ::kill(run.pool.processId(job), SIGSTOP);
            run.pool.stop(job);
        };
        run.onStarted = [&] {
            if (c.stopAt == StopAt::Start)
                QTimer::singleShot(0, [&] { run.pool.stop(run.job); });
        };
        EXPECT_EQ(run.run(c.program, c.arguments), 1u) << c.name;
        ASSERT_GT(run.processId, 0) << c.name;
        EXPECT_TRUE(eventually([&] { return !groupAlive(run.processId); })) << c.name;
    }
}

// The priority choice reaches the encoder as its nice value from its first instruction
// on; a raise the user may not make leaves it at this process's own level and says so.
TEST(EncoderPool, ChildStartsAtTheNiceValueItIsGiven) {
    const int own = ::getpriority(PRIO_PROCESS, 0);
    for (const int wanted : {19, 10, 0, -5, -10}) {
        PoolRun run;
        Lines list;
        EXPECT_EQ(run.run(FakeChild, {"nice"}, &list, wanted), 0u);
        ASSERT_FALSE(list.empty());
        const int got = std::stoi(list[0]);
        if (wanted >= own) {
            EXPECT_FALSE(run.pool.niceRefused()) << wanted;
            EXPECT_EQ(got, wanted);
        } else {
            EXPECT_EQ(got, run.pool.niceRefused() ? own : wanted) << wanted;
        }
        EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), own) << "this process keeps its level";
    }
    PoolRun plain;
    Lines list;
    EXPECT_EQ(plain.run(FakeChild, {"nice"}, &list), 0u);
    EXPECT_EQ(list.at(0), std::to_string(own));
    EXPECT_FALSE(plain.pool.niceRefused());
}

TEST(EncoderPool, FinalLineAndJobReachTheListener) {
    Lines list;
    PoolRun run;
    // "a" CR LF "last": the bytes after the last line end come with the final finish.
    EXPECT_EQ(run.run(FakeChild, {"bytes", HexText("a\r\nlast")}, &list), 0u);
    EXPECT_EQ(list, (Lines{"a", "last"}));
    EXPECT_EQ(run.lines, (Lines{"a", "last"}));
    EXPECT_EQ(run.jobs, (std::vector<int>{run.job, run.job}));
    EXPECT_GT(run.processId, 0);
    EXPECT_NE(run.processId, ProcessTable::currentProcessId());
}

// A job's lines name the real output where the encoder prints the partial one.
TEST(EncoderPool, LinesShowTheRealOutputName) {
    PoolRun run;
    Lines list;
    run.onStarted = [&] { run.pool.showPathAs(run.job, "/o/.brevlin-x.mp3", "/o/a b.mp3"); };
    EXPECT_EQ(run.run(FakeChild, {"bytes", HexText("Encoding in to /o/.brevlin-x.mp3\n")}, &list),
              0u);
    EXPECT_EQ(list.at(0), "Encoding in to /o/a b.mp3");
    EXPECT_EQ(run.lines.at(0), "Encoding in to /o/a b.mp3");
}

TEST(EncoderPool, StandardOutputAndErrorArriveInterleavedInOrder) {
    Lines list;
    EXPECT_EQ(runFake({"interleave", "40"}, &list), 0u);
    Lines expected;
    for (int i = 1; i <= 40; ++i)
        expected.push_back((i % 2 ? "out " : "err ") + std::to_string(i));
    expected.push_back("");
    EXPECT_EQ(list, expected);
}

TEST(EncoderPool, HugeLineArrivesInPiecesWhileTheChildStillWrites) {
    const std::size_t size = 10 * 1024 * 1024;
    PoolRun run;
    std::size_t pieces = 0;
    bool allFull = true;
    char stateAtFirstPiece = 0;
    run.onLine = [&](int job, const std::string& line) {
        if (pieces == 0)
            stateAtFirstPiece = ProcessState(run.pool.processId(job));
        if (line.empty())
            return;
        ++pieces;
        allFull = allFull && line.size() == 1024;
    };
    EXPECT_EQ(run.run(FakeChild, {"big", std::to_string(size)}), 0u);
    EXPECT_EQ(pieces, size / 1024);
    EXPECT_TRUE(allFull);
    // The child cannot have finished 10 MB into a pipe that nobody empties, so the
    // pieces are handed on as they are read rather than collected first.
    EXPECT_NE(stateAtFirstPiece, 0);
    EXPECT_NE(stateAtFirstPiece, 'Z');
}

// A child that outlives the exit wait is reported as still active and killed: nothing
// the program started is left running or a zombie.
TEST(EncoderPool, ChildOutlivingTheExitWaitGivesStillActiveAndIsKilled) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    PoolRun run(std::chrono::milliseconds(100));
    EXPECT_EQ(run.run(FakeChild, {"linger", fifo}), ConsoleRunner::StillActive);
    EXPECT_EQ(run.lines, (Lines{""})); // the final (empty) line
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ProcessState(run.processId) == 0)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    EXPECT_EQ(ProcessState(run.processId), 0) << "left running or a zombie";
}

TEST(EncoderPool, GrandchildHoldingThePipeKeepsTheReadGoing) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    Lines list;
    PoolRun run;
    run.onLine = [&](int job, const std::string& line) {
        const int processId = run.pool.processId(job);
        if (line != "child done")
            return;
        // The child has ended (a zombie until the runner reaps it); only now is the
        // grandchild allowed to write and close the pipe.
        EXPECT_TRUE(eventually([&] { return ProcessState(processId) == 'Z'; }));
        release(fifo);
    };
    EXPECT_EQ(run.run(FakeChild, {"grandchild", fifo}, &list), 0u);
    EXPECT_EQ(list, (Lines{"child done", "grandchild done", ""}));
}

// After a read the job lets the pipe gather output for the read pause. The child's end
// cuts the pause short: its last line and its end come at once, however long the pause.
TEST(EncoderPool, ChildsEndCutsTheReadPauseShort) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    PoolRun run(ConsoleRunner::DefaultExitWait, std::chrono::hours(1));
    run.onLine = [&](int, const std::string& line) {
        if (line == "first")
            release(fifo);
    };
    // Should the end not cut the pause, the job is stopped instead of the test hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] { run.pool.stopAll(); });
    watchdog.start(std::chrono::minutes(1));
    EXPECT_EQ(run.run(FakeChild, {"halves", fifo}), 0u);
    EXPECT_EQ(run.lines, (Lines{"first", "last", ""}));
}

// A silent child never holds up the event loop: a timer of the window still fires.
TEST(EncoderPool, EventLoopRunsWhileTheChildIsSilent) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    PoolRun run;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3)
            release(fifo);
    });
    run.onStarted = [&] { timer.start(1); };
    EXPECT_EQ(run.run(FakeChild, {"quiet", fifo}), 0u);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(run.lines, (Lines{""}));
}

TEST(EncoderPool, HostileNamesReachTheChildAsOneArgumentEach) {
    const Lines names = {
        "/tmp/with blanks.wav",
        "/tmp/\"double\" \"quotes\".wav",
        "/tmp/$(touch /tmp/brevlin-pwned) `id`;|&.wav",
        "-leading-dash.wav",
        "/tmp/\xc3\xa4\xc3\xb6 \xe2\x99\xab \xff\xfe.wav",
    };
    for (const std::string& name : names) {
        Lines list;
        const auto arguments = ConsoleArguments::withFiles(
            "args --tt \"a title\" <input_file> <output_file>", name, "/out/x.mp3");
        EXPECT_EQ(runFake(arguments, &list), 0u);
        const std::string expectedName = name[0] == '-' ? "./" + name : name;
        EXPECT_EQ(list, (Lines{"arg:" + HexText("--tt"), "arg:" + HexText("a title"),
                               "arg:" + HexText(expectedName), "arg:" + HexText("/out/x.mp3"), ""}))
            << name;
    }
    EXPECT_NE(::access("/tmp/brevlin-pwned", F_OK), 0);
}

TEST(EncoderPool, ProgramsThatCannotRunStartNoChild) {
    TempFolder folder;
    // A script without "#!" would be run by a shell's fallback; the runner never does that.
    const std::string marker = folder.file("marker");
    const std::string noSignature = folder.write("no-signature", "touch '" + marker + "'\n");
    ::chmod(noSignature.c_str(), 0755);
    const std::string notExecutable =
        folder.write("not-executable", "#!/bin/sh\ntouch '" + marker + "'\n");
    ::chmod(notExecutable.c_str(), 0644);
    const std::pair<std::string, std::string> cases[] = {
        {folder.file("missing"), "Could not find file " + folder.file("missing")},
        {"brevlin-no-such-program", "Could not find file brevlin-no-such-program"},
        {"", "Could not find file "},
        {noSignature, "Executable image is not a supported type"},
        {notExecutable, "Executable image is not a supported type"},
        {folder.path(), "Executable image is not a supported type"},
    };
    for (const auto& [program, message] : cases) {
        PoolRun run;
        try {
            run.run(program, {});
            ADD_FAILURE() << program << " ran";
        } catch (const ConsoleRunError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
        EXPECT_EQ(run.pool.running(), 0u) << program;
    }
    EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

// Takes every free descriptor; gives them back when it goes.
class FullDescriptorTable {
public:
    FullDescriptorTable() {
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            m_taken.push_back(fd);
    }
    ~FullDescriptorTable() {
        for (const int fd : m_taken)
            ::close(fd);
    }

private:
    std::vector<int> m_taken;
};

// A process out of descriptors still starts its encoder from the reserve it took at its
// start, again and again; without a reserve the failure gives the system's reason.
TEST(EncoderPool, EncoderStartsWhenDescriptorsRunOut) {
    const std::string result = RunUnprivileged([] {
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &limit);
        const auto start = [] {
            try {
                ConsoleRunner::Started started = ConsoleRunner::Start(FakeChild, {"exit", "0"});
                return std::string("started ");
            } catch (const ConsoleRunError& error) {
                return std::string(error.what()) + " ";
            }
        };
        std::string text;
        {
            const FullDescriptorTable full;
            text += start() + start();
        }
        ConsoleRunner::ReserveDescriptors();
        const FullDescriptorTable full;
        return text + start() + start() + start();
    });
    EXPECT_EQ(result, "Too many open files Too many open files started started started ");
}

TEST(EncoderPool, FindsBareNamesInPath) {
    TempFolder folder;
    const std::string tool = folder.write("brevlin-fake-tool", "#!/bin/sh\nexit 7\n");
    ::chmod(tool.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", ("/nonexistent:" + folder.path() + ":" + oldPath).c_str(), 1);
    EXPECT_EQ(ConsoleRunner::findProgram("brevlin-fake-tool"), tool);
    EXPECT_EQ(PoolRun().run("brevlin-fake-tool", {}), 7u);
    ::setenv("PATH", oldPath.c_str(), 1);
    // A name with a folder part is never searched.
    EXPECT_THROW(ConsoleRunner::findProgram("./brevlin-fake-tool"), ConsoleRunError);
}

TEST(EncoderPool, ChildSeesNothingButThePipeAndDevNull) {
    // Descriptors of this process, even inheritable ones, do not reach the child.
    int leaky[2];
    ASSERT_EQ(::pipe(leaky), 0);
    Lines list;
    EXPECT_EQ(
        PoolRun().run("/bin/sh",
                      {"-c", "ls /proc/self/fd | sort -n | tr '\\n' ' '; readlink /proc/self/fd/0"},
                      &list),
        0u);
    ::close(leaky[0]);
    ::close(leaky[1]);
    ASSERT_GE(list.size(), 1u);
    // 0, 1, 2 and the descriptor "ls" opens for the listing itself; input is /dev/null.
    EXPECT_EQ(list[0], "0 1 2 3 /dev/null");
}

// A pool that goes with its encoders still running kills and reaps them and closes
// every descriptor it opened.
TEST(EncoderPool, PoolGoingAwayEndsItsChildrenAndClosesEverything) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    const std::size_t before = countDescriptors();
    std::vector<int> children;
    {
        PoolRun run;
        for (int i = 0; i < 3; ++i)
            children.push_back(
                run.pool.processId(run.pool.start(FakeChild, {"family", fifo}, nullptr)));
        EXPECT_EQ(run.pool.running(), 3u);
    }
    EXPECT_EQ(countDescriptors(), before);
    for (const int child : children) {
        EXPECT_EQ(ProcessState(child), 0) << "left running or a zombie";
        EXPECT_TRUE(eventually([&] { return !groupAlive(child); }));
    }
}

} // namespace

namespace {

// decoder | encoder with the fake child in both places.
std::uint32_t runPipeline(const Lines& decoderArguments, const Lines& encoderArguments,
                          PoolRun& run, Lines* list = nullptr,
                          std::optional<int> niceValue = std::nullopt) {
    run.decoder = ConsoleRunner::Decoder{FakeChild, decoderArguments};
    return run.run(FakeChild, encoderArguments, list, niceValue);
}

} // namespace

// The encoder reads what the decoder writes. A decoder that fails on its own makes the
// job fail with its exit code and its words, also when the encoder exits 0; one ended by
// the encoder no longer reading leaves the result to the encoder.
TEST(EncoderPool, PipelineResultComesFromTheDecoderWhenItFails) {
    const std::string name = FakeChild.substr(FakeChild.rfind('/') + 1);
    struct Case {
        const char* name;
        Lines decoder;
        Lines encoder;
        std::uint32_t code;
        Lines lastLines;
        Lines reason;
    };
    const Case cases[] = {
        {"audio passed on", {"bytes", HexText("audio\n")}, {"cat"}, 0, {"audio"}, {}},
        {"decoder refuses",
         {"fail", "x.m4a: broken file"},
         {"cat"},
         3,
         {"x.m4a: broken file"},
         {"x.m4a: broken file"}},
        {"decoder crashes",
         {"signal", "11"},
         {"cat"},
         128 + 11,
         {name + ": ended by signal 11"},
         {name + ": ended by signal 11"}},
        {"silent decoder fails",
         {"exit", "7"},
         {"cat"},
         7,
         {name + ": ended with exit code 7"},
         {name + ": ended with exit code 7"}},
        {"encoder stops reading and succeeds", {"flood"}, {"exit", "0"}, 0, {}, {}},
        {"encoder stops reading and fails", {"flood"}, {"exit", "4"}, 4, {}, {}},
    };
    for (const Case& c : cases) {
        PoolRun run;
        Lines list;
        EXPECT_EQ(runPipeline(c.decoder, c.encoder, run, &list), c.code) << c.name;
        Lines nonEmpty;
        for (const auto& line : list)
            if (!line.empty())
                nonEmpty.push_back(line);
        EXPECT_EQ(nonEmpty, c.lastLines) << c.name;
        EXPECT_EQ(run.decoderReason, c.reason) << c.name;
        EXPECT_TRUE(eventually([&] { return !groupAlive(run.processId); })) << c.name;
    }
}

// Decoder and encoder share the encoder's process group and its nice value: one stop
// ends both at once.
TEST(EncoderPool, PipelineRunsInOneGroupAtOneNiceValue) {
    PoolRun niced;
    Lines list;
    EXPECT_EQ(runPipeline({"nice"}, {"cat"}, niced, &list, 19), 0u);
    EXPECT_EQ(list.at(0), "19");

    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    PoolRun run;
    run.decoder = ConsoleRunner::Decoder{FakeChild, {"family", fifo}};
    run.onStarted = [&] { QTimer::singleShot(0, [&] { run.pool.stop(run.job); }); };
    EXPECT_EQ(run.run(FakeChild, {"cat"}), 1u);
    EXPECT_TRUE(run.decoderReason.empty());
    EXPECT_TRUE(eventually([&] { return !groupAlive(run.processId); }));
    EXPECT_TRUE(eventually([&] { return ProcessesWithArgument(fifo).empty(); }));
}

// Either program missing starts nothing; a decoder whose start fails after the encoder's
// takes the encoder down with it.
TEST(EncoderPool, PipelineThatCannotStartLeavesNothingRunning) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    const std::string badScript = folder.write("bad-interpreter", "#!/nonexistent/shell\n");
    ::chmod(badScript.c_str(), 0700);
    for (const auto& [decoder, encoder] : {std::pair{folder.file("no-decoder"), FakeChild},
                                           {FakeChild, folder.file("no-lame")},
                                           {badScript, FakeChild}}) {
        PoolRun run;
        run.decoder = ConsoleRunner::Decoder{decoder, {"quiet", fifo}};
        EXPECT_THROW(run.run(encoder, {"quiet", fifo}), ConsoleRunError) << decoder;
        EXPECT_EQ(run.pool.running(), 0u);
        EXPECT_TRUE(ProcessesWithArgument(fifo).empty()) << decoder;
    }
}
