/*
 * Tests ConsolePool, which runs several console children at the same time and reports each end
 * through waitForAny. Each child has its own line list and sink. waitForAny blocks until any child
 * ends and returns its process id and exit code, calling an optional idle hook while none prints.
 * Lines must be built exactly as a single ConsoleRunner builds them. A child still alive after the
 * pool's exit wait is reported as StillActive and later reaped without another call. Children
 * still running when the pool is destroyed are stopped and reaped, and a failed start leaves
 * nothing counted as running.
 */
#include "engine/console_line_sink.h"
#include "engine/console_pool.h"
#include "engine/console_runner.h"
#include "util/hex_text.h"

#include "eventually.h"
#include "process_state.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
// Path of the helper child program. Its first argument selects what it does, as the cases below
// show.
const std::string FakeChild = FAKE_CONSOLE_CHILD;

// A sink that keeps every finished line and passes it on to onLine when that is set.
struct LineRecorder : ConsoleLineSink {
    Lines lines;
    std::function<void(int, const std::string&)> onLine;
    void lineFinished(int processId, const std::string& line) override {
        lines.push_back(line);
        if (onLine)
            onLine(processId, line);
    }
};

TEST(ConsolePool, ChildrenRunTogetherEachWithItsOwnLinesAndExitCode) {
    ConsolePool pool;
    Lines readyLines, firstLines, secondLines;
    // A child that never ends by itself must not hold up the others.
    const int waiting = pool.start(FakeChild, {"ready"}, &readyLines, nullptr);
    const int first = pool.start(FakeChild, {"bytes", HexText("one\r\ntwo")}, &firstLines, nullptr);
    const int second = pool.start(FakeChild, {"exit", "7"}, &secondLines, nullptr);
    EXPECT_EQ(pool.running(), 3u);
    std::map<int, std::uint32_t> ended;
    // Two waits collect the two children that end on their own. The map keys them by process id,
    // so the check does not depend on which one ends first.
    for (int i = 0; i < 2; ++i) {
        const ConsolePool::Ended end = pool.waitForAny({});
        ended[end.processId] = end.exitCode;
    }
    EXPECT_EQ(ended, (std::map<int, std::uint32_t>{{first, 0u}, {second, 7u}}));
    EXPECT_EQ(firstLines, (Lines{"one", "two"}));
    EXPECT_EQ(pool.running(), 1u);

    int idleCalls = 0;
    // The idle hook runs while no child prints. On its second call terminateAll ends the waiting
    // child, which is then reported with code 1 and its final empty line.
    const ConsolePool::Ended stopped = pool.waitForAny([&] {
        // Stopped from the idle hook, as Abort does while the encoder prints nothing.
        if (++idleCalls == 2)
            pool.terminateAll();
    });
    EXPECT_EQ(stopped.processId, waiting);
    EXPECT_EQ(stopped.exitCode, 1u);
    EXPECT_EQ(readyLines, (Lines{"ready", ""}));
    EXPECT_EQ(pool.running(), 0u);
    // A ProcessState of 0 means the process id is gone entirely, neither running nor a zombie.
    for (int processId : {waiting, first, second})
        EXPECT_EQ(ProcessState(processId), 0) << "left running or as a zombie";
}

TEST(ConsolePool, AssemblesLinesExactlyAsTheOneFileRunner) {
    // These cases cover CR LF, bare CR between progress updates, LF followed by CR, no output at
    // all, and CR CR LF. Each byte string is run once directly and once through a pool, and both
    // the list and the sink must match.
    const std::string cases[] = {"a\r\nb\r\n", "p1\rp2\rp3\r\ndone\n", "x\n\ry\rz", "", "\r\r\n"};
    for (const std::string& bytes : cases) {
        Lines direct, pooled;
        LineRecorder directSink, pooledSink;
        ConsoleRunner().RunConsole(FakeChild, {"bytes", HexText(bytes)}, &direct, &directSink);
        ConsolePool pool;
        pool.start(FakeChild, {"bytes", HexText(bytes)}, &pooled, &pooledSink);
        pool.waitForAny({});
        EXPECT_EQ(pooled, direct) << HexText(bytes);
        EXPECT_EQ(pooledSink.lines, directSink.lines) << HexText(bytes);
    }
}

TEST(ConsolePool, AChildOutlivingTheExitWaitIsReportedAndReapedLater) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The pool waits only 100 ms for a child to exit. The "linger" child blocks on the FIFO for
    // longer than that, so waitForAny gives StillActive. Opening the FIFO afterwards lets the
    // child end, and the pool must still reap it.
    ConsolePool pool(std::chrono::milliseconds(100));
    const int lingering = pool.start(FakeChild, {"linger", fifo}, nullptr, nullptr);
    const ConsolePool::Ended end = pool.waitForAny({});
    EXPECT_EQ(end.processId, lingering);
    EXPECT_EQ(end.exitCode, ConsoleRunner::StillActive);
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(eventually([&] { return ProcessState(lingering) == 0; }));
}

TEST(ConsolePool, ChildrenStillRunningWhenThePoolGoesAreStoppedAndReaped) {
    int processId = 0;
    {
        // The pool is destroyed at the end of this block while the "ready" child is still running.
        ConsolePool pool;
        LineRecorder sink;
        processId = pool.start(FakeChild, {"ready"}, nullptr, &sink);
        EXPECT_GT(processId, 0);
    }
    EXPECT_TRUE(eventually([&] { return ProcessState(processId) == 0; }));
}

TEST(ConsolePool, AProgramThatCannotStartRaisesAndLeavesNothingRunning) {
    ConsolePool pool;
    // The thrown exception is enough here. running() staying at 0 shows that nothing was left
    // registered.
    EXPECT_THROW(pool.start("/nonexistent/lame", {}, nullptr, nullptr), std::exception);
    EXPECT_EQ(pool.running(), 0u);
}

} // namespace
