#include "engine/console_runner.h"

#include "engine/console_line_sink.h"
#include "engine/console_run_error.h"
#include "engine/line_assembler.h"
#include "util/process_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const NotFoundMessage = "Could not find file ";
const char* const NotSupportedMessage = "Executable image is not a supported type";

[[noreturn]] void raiseSystemError(int error) {
    throw ConsoleRunError(std::strerror(error));
}

// Closes a descriptor on every path out of the runner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

enum class Candidate { Missing, NotSupported, Runnable };

bool hasProgramSignature(const std::string& path) {
    char head[4] = {};
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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

// Waits for a child that outlived the exit wait, so it never stays a zombie.
void reapLater(int processId) {
    std::thread([processId] {
        int status = 0;
        while (::waitpid(processId, &status, 0) < 0 && errno == EINTR) {
        }
        ProcessTable::forgetTerminated(processId);
    }).detach();
}

std::uint32_t exitCodeOf(int processId, int status) {
    const bool aborted = ProcessTable::takeTerminated(processId);
    if (WIFEXITED(status))
        return static_cast<std::uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return aborted ? 1u : 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    return ConsoleRunner::StillActive;
}

// The started child: reaped by the runner, or handed to reapLater when the runner
// leaves early (an exception from the sink) or the child outlives the exit wait.
class Child {
public:
    explicit Child(int processId)
        : m_processId(processId),
          m_exitFd(static_cast<int>(::syscall(SYS_pidfd_open, processId, 0))) {}
    ~Child() {
        if (!m_reaped)
            reapLater(m_processId);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    int processId() const { return m_processId; }

    // Polls for the exit until the deadline, calling the sink's idle hook in between.
    std::uint32_t waitForExit(Clock::time_point deadline, ConsoleLineSink* sink) {
        for (;;) {
            int status = 0;
            const int result = ::waitpid(m_processId, &status, WNOHANG);
            if (result == m_processId) {
                m_reaped = true;
                return exitCodeOf(m_processId, status);
            }
            if (result < 0 && errno != EINTR)
                return ConsoleRunner::StillActive;
            const auto now = Clock::now();
            if (now >= deadline)
                return ConsoleRunner::StillActive;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            waitForSignalOfExit(
                std::min(left + std::chrono::milliseconds(1), ConsoleRunner::IdleInterval));
            if (sink)
                sink->idle();
        }
    }

private:
    void waitForSignalOfExit(std::chrono::milliseconds timeout) {
        // Without a process descriptor (an old kernel) this is a plain short sleep.
        pollfd exitPoll{m_exitFd.get(), POLLIN, 0};
        ::poll(&exitPoll, m_exitFd.get() >= 0 ? 1 : 0,
               m_exitFd.get() >= 0 ? static_cast<int>(timeout.count()) : 1);
    }

    int m_processId;
    Descriptor m_exitFd;
    bool m_reaped = false;
};

class SinkForwarder : public LineAssembler::Handler {
public:
    SinkForwarder(ConsoleLineSink* sink, int processId) : m_sink(sink), m_processId(processId) {}
    void lineFinished(const std::string& line) override {
        if (m_sink)
            m_sink->lineFinished(m_processId, line);
    }

private:
    ConsoleLineSink* m_sink;
    int m_processId;
};

class SpawnActions {
public:
    explicit SpawnActions(int outputFd) {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&m_actions, outputFd, 1);
        ::posix_spawn_file_actions_adddup2(&m_actions, outputFd, 2);
        // Only the pipe's write end reaches the child, whatever else this process holds.
        ::posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
    }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

int spawn(const std::string& path, const std::vector<std::string>& arguments, int outputFd) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    SpawnActions actions(outputFd);
    pid_t processId = 0;
    const int error =
        ::posix_spawn(&processId, path.c_str(), actions.get(), nullptr, argv.data(), environ);
    if (error == ENOEXEC)
        throw ConsoleRunError(NotSupportedMessage);
    if (error != 0)
        raiseSystemError(error);
    return processId;
}

// Reads the pipe until every writer has closed it, calling the idle hook whenever the
// read has waited IdleInterval.
void readAll(int readFd, LineAssembler& assembler, ConsoleLineSink* sink) {
    char buffer[ConsoleRunner::ReadSize];
    auto nextIdle = Clock::now() + ConsoleRunner::IdleInterval;
    for (;;) {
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
    const std::string path = findProgram(program);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        raiseSystemError(errno);
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);
    Child child(spawn(path, arguments, writeEnd.get()));
    ProcessTable::forgetTerminated(child.processId());
    // Reading ends when the child and everything it started have closed the pipe, so
    // this process must not keep a write end of its own.
    writeEnd.reset();

    SinkForwarder forwarder(sink, child.processId());
    LineAssembler assembler(outputLines, &forwarder);
    readAll(readEnd.get(), assembler, sink);
    readEnd.reset();
    const std::uint32_t exitCode = child.waitForExit(Clock::now() + m_exitWait, sink);
    assembler.finish();
    return exitCode;
}
