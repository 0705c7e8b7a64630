#include "engine/terminate_app.h"

#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

TEST(TerminateApp, KillsOnlyThisProgramsChildren) {
    // A "sleep" that is not our child: its shell parent ends at once.
    QProcess shell;
    shell.start("sh", {"-c", "sleep 30 >/dev/null 2>&1 & echo $!"});
    ASSERT_TRUE(shell.waitForFinished());
    const int stranger = shell.readAllStandardOutput().trimmed().toInt();
    ASSERT_GT(stranger, 0);

    QProcess child;
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    EXPECT_TRUE(TerminateApp("sleep")); // found through PATH, as the runner finds it
    EXPECT_TRUE(child.waitForFinished());
    EXPECT_EQ(::kill(stranger, 0), 0) << "another program's process was killed";
    ::kill(stranger, SIGKILL);

    EXPECT_FALSE(TerminateApp("sleep"));
    EXPECT_FALSE(TerminateApp("/nonexistent/lame"));
}

} // namespace
