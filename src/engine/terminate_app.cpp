/*
 * Finds this process's direct children that run a given program and terminates them, comparing
 * executable paths against the resolved wanted path.
 */
#include "engine/terminate_app.h"

#include "engine/console_runner.h"
#include "util/process_table.h"

#include <filesystem>

namespace {

std::string programFile(const std::string& exePath) {
    std::string path = exePath;
    try {
        path = ConsoleRunner::findProgram(exePath);
    } catch (const std::exception&) {
        // Not startable, so no child can be running it; compare the path as given.
    }
    // weakly_canonical resolves links and ".." in the part of the path that exists; on error, the
    // path as found is compared unchanged.
    std::error_code error;
    const auto canonical =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    return error ? path : canonical.string();
}

} // namespace

bool TerminateApp(const std::string& exePath) {
    const std::string wanted = programFile(exePath);
    const int self = ProcessTable::currentProcessId();
    bool killed = false;
    for (int processId : ProcessTable::processIds()) {
        // Only direct children count, so grandchildren and unrelated processes are passed over.
        if (ProcessTable::parentProcessId(processId) != self)
            continue;
        if (ProcessTable::GetProcessExePath(processId) == wanted &&
            ProcessTable::terminate(processId))
            killed = true;
    }
    return killed;
}
