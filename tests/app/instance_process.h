#pragma once

#include <string>
#include <vector>

// A copy of the real program running as a child of the test, with its arguments as
// exact bytes, extra environment variables, and its standard output readable line by
// line.
class InstanceProcess {
public:
    // The process starts in workingFolder, or in the test's own when it is empty; its
    // standard error goes to errorFile when one is named.
    InstanceProcess(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment,
                    const std::string& workingFolder = std::string(),
                    const std::string& errorFile = std::string());
    ~InstanceProcess();
    InstanceProcess(const InstanceProcess&) = delete;
    InstanceProcess& operator=(const InstanceProcess&) = delete;

    // Waits for the next output line; "" when the output ended or nothing came in time.
    std::string nextLine();
    // Waits for the process to end and returns its exit status (-1 for a signal).
    int waitForExit();
    // Ends the process (SIGTERM) and waits for it.
    void stop();
    int processId() const { return m_pid; }

private:
    int m_pid = -1;
    int m_output = -1;
    std::string m_buffer;
};
