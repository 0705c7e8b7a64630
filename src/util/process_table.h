#pragma once

#include <string>
#include <vector>

// The system's processes as the program needs them: executable paths, parents, and
// termination. On Linux it reads /proc and sends signals.
class ProcessTable {
public:
    // The full path of a process's executable, or "" when it cannot be read.
    static std::string GetProcessExePath(int processId);
    // The parent's id, or 0 when the process cannot be read.
    static int parentProcessId(int processId);
    // The ids of all processes that can be seen.
    static std::vector<int> processIds();
    static int currentProcessId();

    // Kills the process at once. A child of this program killed this way is reported
    // by the console runner with exit code 1, as an aborted run. Returns false when the
    // process cannot be killed.
    static bool terminate(int processId);
    // Whether terminate() ended this process; forgets it, because the id can be reused.
    static bool takeTerminated(int processId);
    // Forgets an id that now belongs to a new process.
    static void forgetTerminated(int processId);
};
