#include "engine/child_process.h"

#include "engine/console_run_error.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

const char* const NotSupportedMessage = "Executable image is not a supported type";

class SpawnSetup {
public:
    explicit SpawnSetup(int outputFd) {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawn_file_actions_addopen(&m_actions, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&m_actions, outputFd, 1);
        ::posix_spawn_file_actions_adddup2(&m_actions, outputFd, 2);
        // Only the output descriptor reaches the child, whatever else this process holds.
        ::posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
        ::posix_spawnattr_init(&m_attributes);
        // A group of its own: stopping reaches whatever the encoder starts, and a Ctrl+C
        // in a terminal goes to this program, which stops the encoder as an abort.
        // Signals this process holds back (a batch run does until its handlers are in
        // place) are not held back in the encoder.
        ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
        ::posix_spawnattr_setpgroup(&m_attributes, 0);
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&m_attributes, &none);
    }
    ~SpawnSetup() {
        ::posix_spawnattr_destroy(&m_attributes);
        ::posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    int spawn(const std::string& path, const std::vector<std::string>& arguments) const {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t processId = 0;
        const int error = ::posix_spawn(&processId, path.c_str(), &m_actions, &m_attributes,
                                        argv.data(), environ);
        if (error == ENOEXEC)
            throw ConsoleRunError(NotSupportedMessage);
        if (error != 0)
            throw ConsoleRunError(std::strerror(error));
        return processId;
    }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// Linux keeps the nice value per thread and a new process takes its creator's, so the
// child is spawned from a short-lived thread set to the wanted level: the child starts
// at it before it runs a single instruction, and this process's own threads keep theirs.
int spawnAt(int niceValue, const SpawnSetup& setup, const std::string& path,
            const std::vector<std::string>& arguments, bool& refused) {
    int processId = 0;
    std::exception_ptr failure;
    std::thread([&] {
        const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
        refused = ::setpriority(PRIO_PROCESS, thread, niceValue) != 0;
        try {
            processId = setup.spawn(path, arguments);
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    if (failure)
        std::rethrow_exception(failure);
    return processId;
}

void reapLater(int processId) {
    std::thread([processId] {
        int status = 0;
        while (::waitpid(processId, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           int outputFd, std::optional<int> niceValue) {
    const SpawnSetup setup(outputFd);
    m_processId = niceValue ? spawnAt(*niceValue, setup, path, arguments, m_niceRefused)
                            : setup.spawn(path, arguments);
    m_exitFd = static_cast<int>(::syscall(SYS_pidfd_open, m_processId, 0));
}

ChildProcess::~ChildProcess() {
    if (m_exitFd >= 0)
        ::close(m_exitFd);
    if (!m_reaped)
        reapLater(m_processId);
}

void ChildProcess::stop() {
    if (m_reaped)
        return;
    // The child is not reaped yet, so its id and its group's id cannot belong to anyone
    // else. The child itself is killed too in case it left the group.
    ::kill(-m_processId, SIGKILL);
    ::kill(m_processId, SIGKILL);
    m_stopped = true;
}

std::optional<std::uint32_t> ChildProcess::tryReap() {
    if (m_reaped)
        return std::nullopt;
    int status = 0;
    const int result = ::waitpid(m_processId, &status, WNOHANG);
    if (result == m_processId) {
        m_reaped = true;
        if (WIFEXITED(status))
            return static_cast<std::uint32_t>(WEXITSTATUS(status));
        return m_stopped ? 1u : 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    }
    if (result < 0 && errno != EINTR)
        return StillActive;
    return std::nullopt;
}

std::uint32_t ChildProcess::waitForExit(Clock::time_point deadline,
                                        std::chrono::milliseconds interval,
                                        const std::function<void()>& idle) {
    for (;;) {
        if (const std::optional<std::uint32_t> exitCode = tryReap())
            return *exitCode;
        const auto now = Clock::now();
        if (now >= deadline)
            return StillActive;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        const int timeout =
            static_cast<int>(std::min(left + std::chrono::milliseconds(1), interval).count());
        // Without a process descriptor (an old kernel) this is a plain short sleep. The
        // idle call belongs to a wait that found nothing: an exit is reaped at once.
        pollfd exitPoll{m_exitFd, POLLIN, 0};
        const int exited = ::poll(&exitPoll, m_exitFd >= 0 ? 1 : 0, m_exitFd >= 0 ? timeout : 1);
        if (exited <= 0 && idle)
            idle();
    }
}
