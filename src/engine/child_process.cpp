#include "engine/child_process.h"

#include "engine/console_run_error.h"
#include "util/file_descriptor.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const NotSupportedMessage = "Executable image is not a supported type";

// What the child reports on its status pipe before it runs the program; the pipe closes
// unread when the program starts.
const char NiceRefusedMark = 'n';
const char ExecFailedMark = 'e';

// Every descriptor above the standard three is closed in the program, whatever this
// process holds (the status pipe is closed by the program's start itself).
void closeOtherDescriptors(int statusFd) {
    if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    for (int fd = 3; fd < 4096; ++fd)
        if (fd != statusFd)
            ::close(fd);
}

// Signals this process catches would run its handlers in the child until the program
// starts: they are set back to their defaults; ignored ones stay ignored, as a program
// start keeps them.
void restoreDefaultSignals() {
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN ||
            current.sa_handler == SIG_DFL)
            continue;
        struct sigaction defaults {};
        defaults.sa_handler = SIG_DFL;
        ::sigaction(signal, &defaults, nullptr);
    }
}

void report(int statusFd, char mark, int error = 0) {
    char message[1 + sizeof error];
    message[0] = mark;
    std::memcpy(message + 1, &error, sizeof error);
    const std::size_t size = mark == ExecFailedMark ? sizeof message : 1;
    while (::write(statusFd, message, size) < 0 && errno == EINTR) {
    }
}

// Runs in the child between fork and exec: only calls that are safe there.
[[noreturn]] void becomeProgram(pid_t parent, int statusFd, const ChildProcess::Streams& streams,
                                std::optional<int> niceValue, char* const* argv) {
    restoreDefaultSignals();
    // The encoder ends with this process, also when it is killed or crashes.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
    // A group of its own: stopping reaches whatever the encoder starts, and a Ctrl+C in a
    // terminal goes to this program, which stops the encoder as an abort. A decoder joins
    // its encoder's group, so one stop ends both.
    if (::setpgid(0, streams.group) != 0) {
        report(statusFd, ExecFailedMark, errno);
        ::_exit(127);
    }
    if (niceValue && ::setpriority(PRIO_PROCESS, 0, *niceValue) != 0)
        report(statusFd, NiceRefusedMark);
    const int input = streams.input >= 0 ? streams.input : ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(streams.output, 1) < 0 ||
        ::dup2(streams.errors, 2) < 0) {
        report(statusFd, ExecFailedMark, errno);
        ::_exit(127);
    }
    closeOtherDescriptors(statusFd);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv, environ);
    report(statusFd, ExecFailedMark, errno);
    ::_exit(127);
}

// Signals stay blocked in this thread while it forks, so no handler of this process runs
// in the child before the child has set them back.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &m_previous);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

std::string startFailure(int error) {
    return error == ENOEXEC ? NotSupportedMessage : std::strerror(error);
}

void reap(pid_t processId) {
    int status = 0;
    while (::waitpid(processId, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           int outputFd, std::optional<int> niceValue)
    : ChildProcess(path, arguments, Streams{-1, outputFd, outputFd, 0}, niceValue) {}

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const Streams& streams, std::optional<int> niceValue) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    FileDescriptor statusRead, statusWrite;
    if (const int error = FileDescriptor::MakePipe(statusRead, statusWrite))
        throw ConsoleRunError(std::strerror(error));
    const pid_t parent = ::getpid();
    pid_t processId = 0;
    {
        const SignalsBlocked blocked;
        processId = ::fork();
        if (processId == 0)
            becomeProgram(parent, statusWrite.get(), streams, niceValue, argv.data());
    }
    if (processId < 0)
        throw ConsoleRunError(std::strerror(errno));
    statusWrite.reset();

    char status[16] = {};
    std::size_t received = 0;
    for (;;) {
        const ssize_t count = ::read(statusRead.get(), status + received, sizeof status - received);
        if (count > 0)
            received += static_cast<std::size_t>(count);
        else if (!(count < 0 && errno == EINTR))
            break;
    }
    const std::size_t at = received > 0 && status[0] == NiceRefusedMark ? 1 : 0;
    m_niceRefused = at == 1;
    if (received > at && status[at] == ExecFailedMark) {
        int error = 0;
        std::memcpy(&error, status + at + 1, sizeof error);
        reap(processId);
        throw ConsoleRunError(startFailure(error));
    }
    m_processId = processId;
    // The process descriptor is opened close-on-exec.
    m_exitFd = static_cast<int>(::syscall(SYS_pidfd_open, m_processId, 0));
}

ChildProcess::~ChildProcess() {
    if (!m_reaped) {
        stop();
        reap(m_processId);
    }
    if (m_exitFd >= 0)
        ::close(m_exitFd);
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
    if (result < 0 && errno != EINTR) {
        m_reaped = true;
        return StillActive;
    }
    return std::nullopt;
}
