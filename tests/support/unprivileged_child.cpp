/*
 * Forks a child that drops root when it has it, runs the work and writes the text to a pipe. The
 * parent reads the pipe to end of file before reaping, so a long text cannot block the child. Any
 * abnormal or nonzero exit yields "child failed" with the raw wait status.
 */
#include "unprivileged_child.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool dropRoot() {
    if (::geteuid() != 0)
        return true;
    // Groups are cleared first and the gid set before the uid, because once the uid is no longer 0
    // the other two can no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

} // namespace

std::string RunUnprivileged(const std::function<std::string()>& work) {
    int ends[2];
    if (::pipe(ends) != 0)
        return "child failed: no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "child failed: no fork";
    if (child == 0) {
        ::close(ends[0]);
        if (!dropRoot())
            ::_exit(2);
        const std::string text = work();
        const auto written = ::write(ends[1], text.data(), text.size());
        ::_exit(written < 0 ? 3 : 0);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(count));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: status " + std::to_string(status);
    return text;
}
