/*
 * Starts a console child with posix_spawn, with standard input from /dev/null and standard output
 * and standard error on one close-on-exec pipe, then reads that pipe into a LineAssembler whose
 * finished lines a Forwarder passes to the sink along with the child's id. The exit is watched
 * through a process descriptor when the kernel gives one. tryReap asks waitpid without blocking,
 * and waitForExit repeats it until a deadline, sleeping in short polls and calling the sink's idle
 * hook between them. ProcessTable marks children stopped by terminate, so a signal death from that
 * is reported as 1. A child the destructor finds unreaped is waited for on a detached thread.
 */
#include "engine/console_child.h"

#include "engine/console_line_sink.h"
#include "engine/console_run_error.h"
#include "engine/console_runner.h"
#include "util/process_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

[[noreturn]] void raiseSystemError(int error) {
    throw ConsoleRunError(std::strerror(error));
}

// Waits for a child that outlived the exit wait, so it never stays a zombie.
void reapLater(int processId) {
    // Detached so the destructor never blocks; the thread holds only the copied id and retries
    // waits interrupted by signals.
    std::thread([processId] {
        int status = 0;
        while (::waitpid(processId, &status, 0) < 0 && errno == EINTR) {
        }
        ProcessTable::forgetTerminated(processId);
    }).detach();
}

// A normal exit gives WEXITSTATUS. A signal gives 1 when ProcessTable marked the child terminated,
// else 128 plus the signal: SIGKILL (9) gives 137. takeTerminated runs first, so the mark is
// consumed whichever branch is taken.
std::uint32_t exitCodeOf(int processId, int status) {
    const bool aborted = ProcessTable::takeTerminated(processId);
    if (WIFEXITED(status))
        return static_cast<std::uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return aborted ? 1u : 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    // A status that is neither an exit nor a signal falls back to StillActive.
    return ConsoleRunner::StillActive;
}

class SpawnActions {
public:
    // The actions run in the child in this order: standard input opened on /dev/null, then the
    // pipe's write end duplicated onto 1 and 2. The dup2 copies do not carry O_CLOEXEC, so they
    // survive the exec.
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

// argv[0] is the resolved path. The char pointers stay valid because path and arguments outlive
// the posix_spawn call.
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
        throw ConsoleRunError("Executable image is not a supported type");
    if (error != 0)
        raiseSystemError(error);
    return processId;
}

} // namespace

void ConsoleChild::Forwarder::lineFinished(const std::string& line) {
    if (m_sink)
        m_sink->lineFinished(m_processId, line);
}

ConsoleChild::Started ConsoleChild::start(const std::string& path,
                                          const std::vector<std::string>& arguments) {
    int ends[2];
    // O_CLOEXEC keeps both ends out of any program this process starts; this child gets the write
    // end only as its descriptors 1 and 2.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        raiseSystemError(errno);
    int processId = -1;
    try {
        processId = spawn(path, arguments, ends[1]);
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw;
    }
    // Reading ends when the child and everything it started have closed the pipe, so
    // this process must not keep a write end of its own.
    ::close(ends[1]);
    // Drops any terminated mark left under this id, so a reused id cannot make this child look
    // aborted.
    ProcessTable::forgetTerminated(processId);
    return {processId, ends[0]};
}

ConsoleChild::ConsoleChild(const std::string& path, const std::vector<std::string>& arguments,
                           std::vector<std::string>* outputLines, ConsoleLineSink* sink)
    : ConsoleChild(start(path, arguments), outputLines, sink) {}

// pidfd_open may give -1, which every user of m_exitFd checks. m_forwarder is declared before
// m_assembler, so it exists when its address is taken.
ConsoleChild::ConsoleChild(Started started, std::vector<std::string>* outputLines,
                           ConsoleLineSink* sink)
    : m_processId(started.processId), m_readFd(started.readFd),
      m_exitFd(static_cast<int>(::syscall(SYS_pidfd_open, started.processId, 0))),
      m_forwarder(sink, started.processId), m_assembler(outputLines, &m_forwarder) {}

ConsoleChild::~ConsoleChild() {
    closeOutput();
    if (m_exitFd >= 0)
        ::close(m_exitFd);
    if (!m_reaped)
        reapLater(m_processId);
}

void ConsoleChild::closeOutput() {
    if (m_readFd >= 0)
        ::close(m_readFd);
    m_readFd = -1;
}

// Data, an interrupted read and a would-block read return true so the caller keeps reading. End of
// file or any other error closes the read end, and later calls return false at once.
bool ConsoleChild::readOutput() {
    if (m_readFd < 0)
        return false;
    char buffer[ConsoleRunner::ReadSize];
    const ssize_t count = ::read(m_readFd, buffer, sizeof buffer);
    if (count > 0) {
        m_assembler.feed(buffer, static_cast<std::size_t>(count));
        return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    closeOutput();
    return false;
}

// nullopt means the child is still running or was already reaped. An error other than EINTR means
// the id can no longer be waited for and is reported as StillActive.
std::optional<std::uint32_t> ConsoleChild::tryReap() {
    if (m_reaped)
        return std::nullopt;
    int status = 0;
    const int result = ::waitpid(m_processId, &status, WNOHANG);
    if (result < 0 && errno != EINTR)
        return ConsoleRunner::StillActive; // not ours to wait for any more
    if (result != m_processId)
        return std::nullopt;
    m_reaped = true;
    return exitCodeOf(m_processId, status);
}

std::uint32_t ConsoleChild::waitForExit(Clock::time_point deadline, ConsoleLineSink* sink) {
    for (;;) {
        if (const auto code = tryReap())
            return *code;
        const auto now = Clock::now();
        if (now >= deadline)
            return ConsoleRunner::StillActive;
        // One extra millisecond makes up for truncation, so the poll does not wake just before the
        // deadline: 3.4 ms left gives 4 ms, capped at IdleInterval.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        const auto wait =
            std::min(left + std::chrono::milliseconds(1), ConsoleRunner::IdleInterval);
        // Without a process descriptor (an old kernel) this is a plain short sleep.
        pollfd exitPoll{m_exitFd, POLLIN, 0};
        ::poll(&exitPoll, m_exitFd >= 0 ? 1 : 0,
               m_exitFd >= 0 ? static_cast<int>(wait.count()) : 1);
        if (sink)
            sink->idle();
    }
}

// Only an unreaped child is signalled, since a reaped id may already belong to another process.
bool ConsoleChild::terminate() {
    return !m_reaped && ProcessTable::terminate(m_processId);
}
