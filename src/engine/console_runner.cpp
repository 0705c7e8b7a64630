#include "engine/console_runner.h"

#include "engine/child_process.h"
#include "engine/console_line_sink.h"
#include "engine/console_run_error.h"
#include "engine/line_assembler.h"
#include "util/file_descriptor.h"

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

[[noreturn]] void raiseSystemError(int error) {
    throw ConsoleRunError(std::strerror(error));
}

enum class Candidate { Missing, NotSupported, Runnable };

bool hasProgramSignature(const std::string& path) {
    char head[4] = {};
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0 || ::read(file.get(), head, sizeof head) < 2)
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

// Hands finished lines to the sink, and stops the child at once when the sink asks for it.
class SinkForwarder : public LineAssembler::Handler {
public:
    SinkForwarder(ConsoleLineSink* sink, ChildProcess& child) : m_sink(sink), m_child(child) {}
    void lineFinished(const std::string& line) override {
        if (!m_sink)
            return;
        m_sink->lineFinished(m_child.processId(), line);
        stopWhenAsked();
    }
    // The sink's idle hook, where windows handle their events (Abort among them).
    void idle() {
        if (!m_sink)
            return;
        m_sink->idle();
        stopWhenAsked();
    }

private:
    void stopWhenAsked() {
        if (!m_child.stopped() && m_sink->stopRequested())
            m_child.stop();
    }

    ConsoleLineSink* m_sink;
    ChildProcess& m_child;
};

// Reads the pipe until every writer has closed it, or until the child has been stopped
// (a process that left its group could hold the pipe forever). The idle hook runs
// whenever the read has waited IdleInterval, so a silent child is stopped at once too.
void readAll(int readFd, LineAssembler& assembler, SinkForwarder& forwarder,
             const ChildProcess& child) {
    char buffer[ConsoleRunner::ReadSize];
    auto nextIdle = Clock::now() + ConsoleRunner::IdleInterval;
    while (!child.stopped()) {
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextIdle - Clock::now());
        pollfd readable{readFd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(std::max<long>(wait.count(), 0)));
        if (ready > 0) {
            const ssize_t count = ::read(readFd, buffer, sizeof buffer);
            if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
                return;
            if (count > 0)
                assembler.feed(buffer, static_cast<std::size_t>(count));
        } else if (ready < 0 && errno != EINTR) {
            return;
        }
        if (Clock::now() >= nextIdle) {
            forwarder.idle();
            nextIdle = Clock::now() + ConsoleRunner::IdleInterval;
        }
    }
}

} // namespace

ConsoleRunner::ConsoleRunner(std::chrono::milliseconds exitWait) : m_exitWait(exitWait) {}

void ConsoleRunner::setNiceValue(std::optional<int> niceValue) {
    m_niceValue = niceValue;
}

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
                                        ConsoleLineSink* sink) {
    Started started = Start(program, arguments);
    return Finish(started, outputLines, sink);
}

ConsoleRunner::Started ConsoleRunner::Start(const std::string& program,
                                            const std::vector<std::string>& arguments) {
    m_niceRefused = false;
    const std::string path = findProgram(program);
    Started started;
    FileDescriptor writeEnd;
    if (const int error = FileDescriptor::MakePipe(started.output, writeEnd))
        raiseSystemError(error);
    started.child = std::make_unique<ChildProcess>(path, arguments, writeEnd.get(), m_niceValue);
    m_niceRefused = started.child->niceRefused();
    // Reading ends when the child and everything it started have closed the pipe, so
    // this process keeps no write end of its own: it closes here.
    return started;
}

std::uint32_t ConsoleRunner::Finish(Started& started, std::vector<std::string>* outputLines,
                                    ConsoleLineSink* sink) {
    ChildProcess& child = *started.child;
    SinkForwarder forwarder(sink, child);
    LineAssembler assembler(outputLines, &forwarder);
    readAll(started.output.get(), assembler, forwarder, child);
    started.output.reset();
    const std::uint32_t exitCode = child.waitForExit(Clock::now() + m_exitWait, IdleInterval,
                                                     [&forwarder] { forwarder.idle(); });
    assembler.finish();
    return exitCode;
}
