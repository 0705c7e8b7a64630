/*
 * Starts a program as a child through posix_spawn, with the inherited environment overlaid by the
 * given variables and its standard output connected to a pipe, and lets the test read that output
 * line by line under a time limit. The constructor sets m_pid and m_output. nextLine keeps unread
 * bytes in m_buffer across calls. waitForExit reaps the child and clears m_pid, which the
 * destructor checks. If the pipe cannot be made, both fields stay -1; if only the spawn fails,
 * m_output is still set and nextLine sees end of output.
 */
#include "instance_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Returns pointers into the strings' own storage, ended by the null pointer that posix_spawn
// needs, so texts must stay alive and unchanged until the spawn call returns.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

InstanceProcess::InstanceProcess(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment,
                                 const std::string& workingFolder, const std::string& errorFile) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // A variable given here replaces the inherited one of the same name.
    const auto given = [&environment](const std::string& variable) {
        // The prefix up to and including '=' is compared, so a given "DISPLAY=" drops an inherited
        // "DISPLAY=:0" but not "DISPLAYX=1", and the child gets DISPLAY set to empty.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        for (const std::string& extra : environment)
            if (extra.compare(0, name.size(), name) == 0)
                return true;
        return false;
    };
    std::vector<std::string> envp;
    for (char** variable = environ; *variable; ++variable)
        if (!given(*variable))
            envp.push_back(*variable);
    envp.insert(envp.end(), environment.begin(), environment.end());
    int ends[2];
    // O_CLOEXEC keeps both pipe ends out of the child; only the copy made onto descriptor 1
    // survives the exec.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    // File actions run in the order added, so a relative errorFile is opened before the change of
    // folder below, against the test's own folder.
    if (!errorFile.empty())
        ::posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workingFolder.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = -1;
    auto argvPointers = pointers(argv);
    auto envPointers = pointers(envp);
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                      envPointers.data()) == 0)
        m_pid = pid;
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    // The parent's write end is already closed, so a read returns end of file once every process
    // holding the pipe as its output has exited.
    m_output = ends[0];
}

InstanceProcess::~InstanceProcess() {
    if (m_pid > 0)
        stop();
    if (m_output >= 0)
        ::close(m_output);
}

std::string InstanceProcess::nextLine() {
    // The 60-second limit covers the whole call, not each read; a complete line already buffered
    // returns at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const auto newline = m_buffer.find('\n');
        if (newline != std::string::npos) {
            // The newline is dropped, a '\r' before it stays, and bytes after it wait in m_buffer
            // for the next call.
            const std::string line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{m_output, POLLIN, 0};
        // A timeout or a poll failure gives "", the same value an empty output line gives.
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            return "";
        char chunk[256];
        const ssize_t count = ::read(m_output, chunk, sizeof chunk);
        if (count <= 0)
            return "";
        m_buffer.append(chunk, static_cast<std::size_t>(count));
    }
}

int InstanceProcess::waitForExit() {
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Cleared so the destructor does not send SIGTERM to a process already reaped.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void InstanceProcess::stop() {
    ::kill(m_pid, SIGTERM);
    waitForExit();
}
