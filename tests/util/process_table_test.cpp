/*
 * Checks ProcessTable lookups: this process's executable, parent and presence in the id list. An
 * id with no process must give an empty path and parent 0. A forked child with an awkward command
 * name must still report this process as its parent.
 */
#include "util/process_table.h"
#include "util/program_paths.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ProcessTable, ReadsThisProcess) {
    const int self = ProcessTable::currentProcessId();
    EXPECT_EQ(ProcessTable::GetProcessExePath(self), ProgramPaths::currentExecutable());
    EXPECT_EQ(ProcessTable::parentProcessId(self), static_cast<int>(::getppid()));
    const auto ids = ProcessTable::processIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), self), ids.end());
}

TEST(ProcessTable, UnknownProcessGivesEmptyAnswers) {
    EXPECT_EQ(ProcessTable::GetProcessExePath(0x3fffffff), "");
    EXPECT_EQ(ProcessTable::parentProcessId(0x3fffffff), 0);
}

TEST(ProcessTable, ChildWithOddNameHasThisProcessAsParent) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The pipe makes the parent wait until the child has renamed itself; without it the lookup
    // could read the old name and pass without testing anything.
    const pid_t child = ::fork();
    if (child == 0) {
        // A command name with ") " in it must not confuse reading the parent's id.
        ::prctl(PR_SET_NAME, "a) b (c) 1 2");
        (void)!::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(ProcessTable::parentProcessId(child), ProcessTable::currentProcessId());
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
}

} // namespace
