#include "engine/console_runner.h"

#include "engine/console_child.h"
#include "engine/console_line_sink.h"
#include "engine/console_run_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const char* const NotFoundMessage = "Could not find file ";
const char* const NotSupportedMessage = "Executable image is not a supported type";

enum class Candidate { Missing, NotSupported, Runnable };

bool hasProgramSignature(const std::string& path) {
    char head[4] = {};
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const ssize_t count = ::read(file, head, sizeof head);
    ::close(file);
    if (count < 2)
        return false;
    return std::memcmp(head,
                       "\x7f"
                       "ELF",
                       4) == 0 ||
           std::memcmp(head, "#!", 2) == 0;
}

// A file is run only when the system can execute it by itself: an ELF program or a
// "#!" script. Anything else would need a shell's fallback, which the runner never uses.
Candidate examine(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return Candidate::Missing;
    if (!S_ISREG(info.st_mode) || ::access(path.c_str(), X_OK) != 0 || !hasProgramSignature(path))
        return Candidate::NotSupported;
    return Candidate::Runnable;
}

std::vector<std::string> searchFolders() {
    const char* path = std::getenv("PATH");
    const std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (;;) {
        const auto colon = list.find(':', start);
        const std::string folder = list.substr(start, colon - start);
        folders.push_back(folder.empty() ? "." : folder);
        if (colon == std::string::npos)
            return folders;
        start = colon + 1;
    }
}

// Reads the child's output until every writer has closed the pipe, calling the idle hook
// whenever the read has waited IdleInterval.
void readAll(ConsoleChild& child, ConsoleLineSink* sink) {
    auto nextIdle = Clock::now() + ConsoleRunner::IdleInterval;
    for (;;) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextIdle - Clock::now());
        pollfd readable{child.outputFd(), POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(std::max<long>(wait.count(), 0)));
        if (ready > 0) {
            if (!child.readOutput())
                return;
        } else if (ready < 0 && errno != EINTR) {
            return;
        }
        if (Clock::now() >= nextIdle) {
            if (sink)
                sink->idle();
            nextIdle = Clock::now() + ConsoleRunner::IdleInterval;
        }
    }
}

} // namespace

ConsoleRunner::ConsoleRunner(std::chrono::milliseconds exitWait) : m_exitWait(exitWait) {}

std::string ConsoleRunner::findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        const Candidate found = examine(program);
        if (found == Candidate::Missing)
            throw ConsoleRunError(NotFoundMessage + program);
        if (found == Candidate::NotSupported)
            throw ConsoleRunError(NotSupportedMessage);
        return program;
    }
    bool sawUnsupported = false;
    if (!program.empty()) {
        for (const std::string& folder : searchFolders()) {
            const std::string path = folder + "/" + program;
            const Candidate found = examine(path);
            if (found == Candidate::Runnable)
                return path;
            sawUnsupported = sawUnsupported || found == Candidate::NotSupported;
        }
    }
    if (sawUnsupported)
        throw ConsoleRunError(NotSupportedMessage);
    throw ConsoleRunError(NotFoundMessage + program);
}

std::uint32_t ConsoleRunner::RunConsole(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        std::vector<std::string>* outputLines,
                                        ConsoleLineSink* sink) const {
    ConsoleChild child(findProgram(program), arguments, outputLines, sink);
    readAll(child, sink);
    const std::uint32_t exitCode = child.waitForExit(Clock::now() + m_exitWait, sink);
    child.finishOutput();
    return exitCode;
}
