#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One program started by this process, the encoder in practice: standard input from
// /dev/null, standard output and standard error on one descriptor, this process's
// environment and folder, and a process group of its own. A decoder that feeds the
// encoder through a pipe joins the encoder's group instead. Stopping it kills that very
// process and everything in its group at once, whatever the program is (an ELF program
// or a "#!" script) and whether or not it writes anything. The child never outlives this
// process: it is killed when this process ends, however it ends, and a child still
// running when its object goes is killed and reaped then, so it never stays a zombie.
class ChildProcess {
public:
    // The exit code of a child still running after the exit wait.
    static constexpr std::uint32_t StillActive = 259;

    // Where the child's standard streams go, and its process group.
    struct Streams {
        int input = -1; // -1: /dev/null
        int output = -1;
        int errors = -1;
        int group = 0; // 0: a group of its own; otherwise the group (its leader's id) it joins
    };

    // Starts path (already found) with arguments. With a nice value the child starts at
    // that scheduling priority; a raise this process may not make leaves it at this
    // process's own level, and niceRefused() says so. Raises ConsoleRunError when the
    // child cannot be started, with the system's reason.
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments, int outputFd,
                 std::optional<int> niceValue = std::nullopt);
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                 const Streams& streams, std::optional<int> niceValue = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int processId() const { return m_processId; }
    bool niceRefused() const { return m_niceRefused; }

    // Kills the child and its process group with SIGKILL; the exit code is then 1.
    void stop();
    bool stopped() const { return m_stopped; }

    // Readable once the child has exited (-1 on kernels without process descriptors).
    int exitFd() const { return m_exitFd; }
    // The exit code when the child has ended, without waiting: the exit status, 1 after
    // stop(), 128 + the signal for a child ended by another signal; StillActive when it
    // can no longer be waited for.
    std::optional<std::uint32_t> tryReap();
    bool reaped() const { return m_reaped; }

private:
    int m_processId = 0;
    int m_exitFd = -1;
    bool m_niceRefused = false;
    bool m_stopped = false;
    bool m_reaped = false;
};
