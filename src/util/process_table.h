#pragma once

#include <string>
#include <vector>

// The system's processes as the program needs them: executable paths and parents. On
// Linux it reads /proc.
class ProcessTable {
public:
    // The full path of a process's executable, or "" when it cannot be read.
    static std::string GetProcessExePath(int processId);
    // The parent's id, or 0 when the process cannot be read.
    static int parentProcessId(int processId);
    // The ids of all processes that can be seen.
    static std::vector<int> processIds();
    static int currentProcessId();
};
