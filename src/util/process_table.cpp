/*
 * Reads /proc: the exe link for an executable path, the stat file for a parent, and the numeric
 * folder names for the ids of all processes.
 */
#include "util/process_table.h"

#include <climits>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string procPath(int processId, const char* entry) {
    return "/proc/" + std::to_string(processId) + "/" + entry;
}

} // namespace

std::string ProcessTable::GetProcessExePath(int processId) {
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the text is built from the returned length; -1 on
    // failure and 0 both give "".
    const ssize_t length =
        ::readlink(procPath(processId, "exe").c_str(), buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

int ProcessTable::parentProcessId(int processId) {
    std::ifstream stat(procPath(processId, "stat"));
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may itself hold blanks and ")", so the fields
    // after it are found from the last ")".
    const auto close = content.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(content.substr(close + 1));
    std::string state;
    int parent = 0;
    // After the ")" come the state letter and then the parent id; if either fails to read, the
    // stream fails and 0 is returned.
    fields >> state >> parent;
    return fields ? parent : 0;
}

std::vector<int> ProcessTable::processIds() {
    std::vector<int> ids;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return ids;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        // Only all-digit names are processes; "self" and the other entries are skipped.
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(std::stoi(name));
    }
    ::closedir(proc);
    return ids;
}

int ProcessTable::currentProcessId() {
    return static_cast<int>(::getpid());
}
