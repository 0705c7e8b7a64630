/*
 * Reads a process's state and finds processes by argument through /proc, using plain open and read
 * calls so a process that vanishes midway only yields empty text. ProcessesWithArgument scans each
 * numeric /proc entry and splits its cmdline at NUL bytes. It keeps a match only when ProcessState
 * gives a letter other than 0 or 'Z'.
 */
#include "process_state.h"

#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Plain calls, not a stream: a process reaped between the open and the read makes the
// read fail with ESRCH, which a stream turns into an exception.
std::string readProcFile(int processId, const char* name) {
    std::string content;
    const int fd = ::open(("/proc/" + std::to_string(processId) + "/" + name).c_str(), O_RDONLY);
    if (fd < 0)
        return content;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return content;
}

} // namespace

char ProcessState(int processId) {
    const std::string content = readProcFile(processId, "stat");
    // The command name in parentheses may hold ')' or spaces, so the last ')' is taken, and the
    // state letter sits one space after it: "42 (a) b) S 1" gives 'S'.
    const auto close = content.rfind(')');
    return close == std::string::npos || close + 2 >= content.size() ? 0 : content[close + 2];
}

std::vector<int> ProcessesWithArgument(const std::string& argument) {
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0])))
            continue;
        const int processId = std::stoi(name);
        const std::string arguments = readProcFile(processId, "cmdline");
        std::size_t start = 0;
        for (std::size_t end; (end = arguments.find('\0', start)) != std::string::npos;
             start = end + 1) {
            if (arguments.compare(start, end - start, argument) == 0) {
                const char state = ProcessState(processId);
                if (state != 0 && state != 'Z')
                    found.push_back(processId);
                // One matching argument settles the process, so each process is pushed at most
                // once.
                break;
            }
        }
    }
    return found;
}
