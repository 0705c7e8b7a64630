/*
 * Tests ConsoleRunner::RunConsole, which starts a program with an argument vector and no shell. It
 * reads the child's standard output and error from one pipe, cuts them into lines for a list and a
 * ConsoleLineSink, and returns the exit code; a signal N is reported as 128 + N. The sink's idle
 * and stopRequested hooks let the caller stop a child. Stopping kills the child's whole process
 * group and gives code 1. A child outliving the exit wait gives StillActive and is reaped later.
 * Further tests cover nice values, PATH search, inherited descriptors, programs that cannot be
 * executed, and cleanup when the sink throws.
 */
#include "engine/console_arguments.h"
#include "engine/console_line_sink.h"
#include "engine/console_run_error.h"
#include "engine/console_runner.h"
#include "util/hex_text.h"
#include "util/process_table.h"

#include "eventually.h"
#include "process_state.h"
#include "temp_folder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
const std::string FakeChild = FAKE_CONSOLE_CHILD;

// For each line it records the process id and the text, and it counts idle calls. Each hook also
// forwards to its optional function.
class RecordingSink : public ConsoleLineSink {
public:
    void lineFinished(int processId, const std::string& line) override {
        processIds.push_back(processId);
        lines.push_back(line);
        if (onLine)
            onLine(processId, line);
    }
    void idle() override {
        ++idleCalls;
        if (onIdle)
            onIdle();
    }
    // Without a stop function no stop is requested.
    bool stopRequested() const override { return stop && stop(); }
    Lines lines;
    std::vector<int> processIds;
    int idleCalls = 0;
    std::function<void(int, const std::string&)> onLine;
    std::function<void()> onIdle;
    std::function<bool()> stop;
};

// Each call uses a fresh runner. The exit wait defaults to ConsoleRunner::DefaultExitWait.
std::uint32_t runFake(const Lines& arguments, Lines* list, ConsoleLineSink* sink,
                      std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait) {
    return ConsoleRunner(exitWait).RunConsole(FakeChild, arguments, list, sink);
}

// Opening a FIFO for writing and closing it releases a fake child waiting on it.
void release(const std::string& fifo) {
    // Opening a FIFO for writing blocks until a reader has it open, so this call also waits until
    // the child is blocked on it.
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ::close(fd);
}

std::string makeFifo(const TempFolder& folder) {
    const std::string path = folder.file("fifo");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

TEST(ConsoleRunner, ExitCodes) {
    // A child killed by signal 15 gives 128 + 15 = 143.
    const std::pair<Lines, std::uint32_t> cases[] = {
        {{"exit", "0"}, 0},           {{"exit", "3"}, 3},         {{"exit", "255"}, 255},
        {{"signal", "15"}, 128 + 15}, {{"signal", "2"}, 128 + 2},
    };
    for (const auto& [arguments, code] : cases) {
        EXPECT_EQ(runFake(arguments, nullptr, nullptr), code)
            << arguments[0] << " " << arguments[1];
    }
}

// Whether any process of the group is still there (zombies reaped by init count until
// they are gone).
bool groupAlive(int group) {
    // A negative id with signal 0 sends nothing and only tests whether any process of that group
    // exists. The callers pass the child's process id as the group, which relies on the child
    // leading a group of its own.
    return ::kill(-group, 0) == 0;
}

// Abort asked for on a line, while the child is silent, while it is stopped, and for a
// "#!" script: the very process and its whole group are killed at once, exit code 1.
TEST(ConsoleRunner, StopRequestKillsTheChildAndItsGroupAtOnce) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    // The script starts one sleep in the background and waits in another. Stopping only the direct
    // child would leave the background sleep running in the group.
    const std::string script = folder.write("encoder", "#!/bin/sh\nsleep 600 &\nsleep 600\n");
    ::chmod(script.c_str(), 0700);
    enum class StopAt { Line, Idle };
    struct Case {
        const char* name;
        std::string program;
        Lines arguments;
        StopAt stopAt;
        bool holdAtLine; // SIGSTOP the child when it prints
    };
    // Line cases stop on the "ready" line. Idle cases stop at the first idle call. holdAtLine
    // suspends the child with SIGSTOP as it prints, so the stop must work on a process that cannot
    // run.
    const Case cases[] = {
        {"printing child, stopped at its line", FakeChild, {"ready"}, StopAt::Line, false},
        {"silent child with a grandchild", FakeChild, {"family", fifo}, StopAt::Idle, false},
        {"child held by SIGSTOP", FakeChild, {"ready"}, StopAt::Idle, true},
        {"silent #! script with children", script, {}, StopAt::Idle, false},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        bool stop = false;
        int group = 0;
        sink.stop = [&] { return stop; };
        sink.onLine = [&](int processId, const std::string& line) {
            group = processId;
            if (line == "ready" && c.holdAtLine)
                ::kill(processId, SIGSTOP);
            // The flag only ever turns on. Once set, every later stopRequested call sees it.
            stop = stop || (line == "ready" && c.stopAt == StopAt::Line);
        };
        sink.onIdle = [&] { stop = stop || c.stopAt == StopAt::Idle; };
        const std::uint32_t code =
            ConsoleRunner().RunConsole(c.program, c.arguments, nullptr, &sink);
        EXPECT_EQ(code, 1u) << c.name;
        ASSERT_GT(group, 0) << c.name;
        // Killed processes leave asynchronously, so eventually polls until the group is empty.
        EXPECT_TRUE(eventually([&] { return !groupAlive(group); })) << c.name;
    }
}

// The priority choice reaches the encoder as its nice value from its first instruction
// on; a raise the user may not make leaves it at this process's own level and says so.
TEST(ConsoleRunner, ChildStartsAtTheNiceValueItIsGiven) {
    const int own = ::getpriority(PRIO_PROCESS, 0);
    // Values run from far below to far above a usual level, so some tries raise priority and need
    // privileges.
    for (const int wanted : {19, 10, 0, -5, -10}) {
        ConsoleRunner runner;
        runner.setNiceValue(wanted);
        Lines list;
        EXPECT_EQ(runner.RunConsole(FakeChild, {"nice"}, &list, nullptr), 0u);
        ASSERT_FALSE(list.empty());
        const int got = std::stoi(list[0]);
        // A child may always be given a nice value at or above its parent's, so this never fails.
        // A lower value is either granted or refused, and when refused the child runs at the
        // parent's own level.
        if (wanted >= own) {
            EXPECT_FALSE(runner.niceRefused()) << wanted;
            EXPECT_EQ(got, wanted);
        } else {
            EXPECT_EQ(got, runner.niceRefused() ? own : wanted) << wanted;
        }
        // The value must apply only in the child; the test process keeps its own level after every
        // run.
        EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), own) << "this process keeps its level";
    }
    // Without setNiceValue the child inherits this process's level and nothing counts as refused.
    ConsoleRunner plain;
    Lines list;
    EXPECT_EQ(plain.RunConsole(FakeChild, {"nice"}, &list, nullptr), 0u);
    EXPECT_EQ(list.at(0), std::to_string(own));
    EXPECT_FALSE(plain.niceRefused());
}

TEST(ConsoleRunner, FinalLineAndProcessIdReachTheSink) {
    Lines list;
    RecordingSink sink;
    // "a" CR LF "last": the bytes after the last line end come with the final finish.
    EXPECT_EQ(runFake({"bytes", HexText("a\r\nlast")}, &list, &sink), 0u);
    EXPECT_EQ(list, (Lines{"a", "last"}));
    EXPECT_EQ(sink.lines, (Lines{"a", "last"}));
    // Both lines come from the same child, which is a process other than the test's own.
    ASSERT_EQ(sink.processIds.size(), 2u);
    EXPECT_GT(sink.processIds[0], 0);
    EXPECT_NE(sink.processIds[0], ProcessTable::currentProcessId());
    EXPECT_EQ(sink.processIds[1], sink.processIds[0]);
}

TEST(ConsoleRunner, StandardOutputAndErrorArriveInterleavedInOrder) {
    Lines list;
    // Both streams share one pipe, so lines arrive in the order written. The last empty string is
    // the final finish after the last line end.
    EXPECT_EQ(runFake({"interleave", "40"}, &list, nullptr), 0u);
    Lines expected;
    for (int i = 1; i <= 40; ++i)
        expected.push_back((i % 2 ? "out " : "err ") + std::to_string(i));
    expected.push_back("");
    EXPECT_EQ(list, expected);
}

TEST(ConsoleRunner, HugeLineArrivesInPiecesWhileTheChildStillWrites) {
    // The child writes 10 MiB with no line end. The runner hands it on in 1024-byte pieces,
    // 10485760 / 1024 = 10240 of them, plus an empty final piece that is not counted.
    const std::size_t size = 10 * 1024 * 1024;
    RecordingSink sink;
    std::size_t pieces = 0;
    bool allFull = true;
    char stateAtFirstPiece = 0;
    sink.onLine = [&](int processId, const std::string& line) {
        if (pieces == 0)
            stateAtFirstPiece = ProcessState(processId);
        if (line.empty())
            return;
        ++pieces;
        allFull = allFull && line.size() == 1024;
    };
    EXPECT_EQ(runFake({"big", std::to_string(size)}, nullptr, &sink), 0u);
    EXPECT_EQ(pieces, size / 1024);
    EXPECT_TRUE(allFull);
    // The child cannot have finished 10 MB into a pipe that nobody empties, so the
    // pieces are handed on as they are read rather than collected first.
    EXPECT_NE(stateAtFirstPiece, 0);
    EXPECT_NE(stateAtFirstPiece, 'Z');
}

TEST(ConsoleRunner, ChildOutlivingTheExitWaitGivesStillActiveAndIsReapedLater) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    RecordingSink sink;
    // With a 100 ms exit wait the lingering child is still alive when reading ends. Only the final
    // empty line reaches the sink, and the code is StillActive.
    EXPECT_EQ(runFake({"linger", fifo}, nullptr, &sink, std::chrono::milliseconds(100)),
              ConsoleRunner::StillActive);
    ASSERT_EQ(sink.processIds.size(), 1u); // the final (empty) line
    const int child = sink.processIds[0];
    EXPECT_NE(ProcessState(child), 0); // still running
    release(fifo);
    EXPECT_TRUE(eventually([&] { return ProcessState(child) == 0; })) << "left a zombie";
}

TEST(ConsoleRunner, GrandchildHoldingThePipeKeepsTheReadGoing) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    Lines list;
    RecordingSink sink;
    // Reading continues until every writer has closed the pipe, not until the child exits. The
    // grandchild, which holds the pipe too, writes its line only after the child has ended.
    sink.onLine = [&](int processId, const std::string& line) {
        if (line != "child done")
            return;
        // The child has ended (a zombie until the runner reaps it); only now is the
        // grandchild allowed to write and close the pipe.
        EXPECT_TRUE(eventually([&] { return ProcessState(processId) == 'Z'; }));
        release(fifo);
    };
    EXPECT_EQ(runFake({"grandchild", fifo}, &list, &sink), 0u);
    EXPECT_EQ(list, (Lines{"child done", "grandchild done", ""}));
}

TEST(ConsoleRunner, IdleHookRunsWhileTheChildIsSilent) {
    TempFolder folder;
    const std::string fifo = makeFifo(folder);
    RecordingSink sink;
    // Idle calls come while the child prints nothing. The third call releases the FIFO so the
    // child can end, and the sink receives only the final empty line.
    sink.onIdle = [&] {
        if (sink.idleCalls == 3)
            release(fifo);
    };
    EXPECT_EQ(runFake({"quiet", fifo}, nullptr, &sink), 0u);
    EXPECT_GE(sink.idleCalls, 3);
    EXPECT_EQ(sink.lines, (Lines{""}));
}

TEST(ConsoleRunner, HostileNamesReachTheChildAsOneArgumentEach) {
    // The "args" child prints each argument it receives in hex after "arg:", so blanks and raw
    // bytes can be compared exactly. The "$(touch ...)" name must not run anything, which is
    // checked by the file's absence at the end.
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
        EXPECT_EQ(runFake(arguments, &list, nullptr), 0u);
        // A name starting with '-' reaches the child with "./" in front, as ConsoleArguments adds
        // it.
        const std::string expectedName = name[0] == '-' ? "./" + name : name;
        EXPECT_EQ(list, (Lines{"arg:" + HexText("--tt"), "arg:" + HexText("a title"),
                               "arg:" + HexText(expectedName), "arg:" + HexText("/out/x.mp3"), ""}))
            << name;
    }
    EXPECT_NE(::access("/tmp/brevlin-pwned", F_OK), 0);
}

TEST(ConsoleRunner, ProgramsThatCannotRunStartNoChild) {
    TempFolder folder;
    // A script without "#!" would be run by a shell's fallback; the runner never does that.
    const std::string marker = folder.file("marker");
    const std::string noSignature = folder.write("no-signature", "touch '" + marker + "'\n");
    ::chmod(noSignature.c_str(), 0755);
    const std::string notExecutable =
        folder.write("not-executable", "#!/bin/sh\ntouch '" + marker + "'\n");
    ::chmod(notExecutable.c_str(), 0644);
    // The cases are a missing path, a bare name not found in PATH, an empty name, a script without
    // "#!", a file without execute permission, and a directory. Each must throw ConsoleRunError
    // with the message shown before any line is produced.
    const std::pair<std::string, std::string> cases[] = {
        {folder.file("missing"), "Could not find file " + folder.file("missing")},
        {"brevlin-no-such-program", "Could not find file brevlin-no-such-program"},
        {"", "Could not find file "},
        {noSignature, "Executable image is not a supported type"},
        {notExecutable, "Executable image is not a supported type"},
        {folder.path(), "Executable image is not a supported type"},
    };
    for (const auto& [program, message] : cases) {
        RecordingSink sink;
        try {
            ConsoleRunner().RunConsole(program, {}, nullptr, &sink);
            ADD_FAILURE() << program << " ran";
        } catch (const ConsoleRunError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
        EXPECT_TRUE(sink.lines.empty()) << program;
    }
    // The marker proves that neither script ran, not even through a fallback.
    EXPECT_NE(::access(marker.c_str(), F_OK), 0);
}

TEST(ConsoleRunner, FindsBareNamesInPath) {
    TempFolder folder;
    const std::string tool = folder.write("brevlin-fake-tool", "#!/bin/sh\nexit 7\n");
    ::chmod(tool.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", ("/nonexistent:" + folder.path() + ":" + oldPath).c_str(), 1);
    EXPECT_EQ(ConsoleRunner::findProgram("brevlin-fake-tool"), tool);
    EXPECT_EQ(ConsoleRunner().RunConsole("brevlin-fake-tool", {}, nullptr, nullptr), 7u);
    ::setenv("PATH", oldPath.c_str(), 1);
    // A name with a folder part is never searched.
    EXPECT_THROW(ConsoleRunner::findProgram("./brevlin-fake-tool"), ConsoleRunError);
}

TEST(ConsoleRunner, ChildSeesNothingButThePipeAndDevNull) {
    // Descriptors of this process, even inheritable ones, do not reach the child.
    int leaky[2];
    // pipe() creates descriptors without close-on-exec, so only the runner can keep them out of
    // the child.
    ASSERT_EQ(::pipe(leaky), 0);
    Lines list;
    EXPECT_EQ(ConsoleRunner().RunConsole(
                  "/bin/sh",
                  {"-c", "ls /proc/self/fd | sort -n | tr '\\n' ' '; readlink /proc/self/fd/0"},
                  &list, nullptr),
              0u);
    ::close(leaky[0]);
    ::close(leaky[1]);
    ASSERT_GE(list.size(), 1u);
    // 0, 1, 2 and the descriptor "ls" opens for the listing itself; input is /dev/null.
    EXPECT_EQ(list[0], "0 1 2 3 /dev/null");
}

TEST(ConsoleRunner, ExceptionFromTheSinkClosesEverythingAndLeavesNoZombie) {
    // Counts the open descriptors among 0 to 1023 by whether F_GETFD succeeds on each.
    const auto countDescriptors = [] {
        std::size_t count = 0;
        for (int fd = 0; fd < 1024; ++fd)
            count += ::fcntl(fd, F_GETFD) != -1;
        return count;
    };
    const std::size_t before = countDescriptors();
    RecordingSink sink;
    int child = 0;
    // Throws on the first line. The exception must leave RunConsole, and by then the runner's pipe
    // ends must be closed and the child reaped.
    sink.onLine = [&](int processId, const std::string&) {
        child = processId;
        throw std::runtime_error("receiver failed");
    };
    EXPECT_THROW(runFake({"interleave", "10"}, nullptr, &sink), std::runtime_error);
    // The same descriptor count as before the run shows that the runner left no pipe end open.
    EXPECT_EQ(countDescriptors(), before);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(eventually([&] { return ProcessState(child) == 0; })) << "left a zombie";
}

} // namespace
