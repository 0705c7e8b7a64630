#pragma once

#include "engine/child_process.h"
#include "util/file_descriptor.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConsoleLineSink;

// Runs one console program, the encoder in practice, as a child with standard output
// and standard error on one pipe and standard input from /dev/null. The child gets the
// argument vector as it is (no shell ever), this process's environment and folder.
// Its output is assembled into console lines (LineAssembler), which go to the
// output-line list and to the sink as they are finished.
class ConsoleRunner {
public:
    // How long the child may take to exit after its output has closed.
    static constexpr std::chrono::milliseconds DefaultExitWait{5000};
    // The longest stretch between two idle calls while the runner waits.
    static constexpr std::chrono::milliseconds IdleInterval{50};
    // The exit code of a child still running after the exit wait; it is reaped later.
    static constexpr std::uint32_t StillActive = ChildProcess::StillActive;
    static constexpr std::size_t ReadSize = 1025;

    // A child started by Start whose output has not been read yet: until Finish reads
    // it, what the child writes waits in the pipe.
    struct Started {
        std::unique_ptr<ChildProcess> child;
        FileDescriptor output;
    };

    explicit ConsoleRunner(std::chrono::milliseconds exitWait = DefaultExitWait);

    // The scheduling priority (nice value) the next children start with; none keeps this
    // process's own.
    void setNiceValue(std::optional<int> niceValue);
    // Whether the last child had to start at this process's own level because the user
    // may not raise a priority that far.
    bool niceRefused() const { return m_niceRefused; }

    // Runs program with arguments (argument 1 onwards) and returns its exit code: the
    // exit status, 1 for a child stopped because the sink asked for it (an abort), 128 +
    // the signal for a child ended by another signal, StillActive for one that outlived
    // the exit wait. outputLines and sink may be null. The sink's stopRequested() is asked
    // after every line and every idle call; the child and its process group are then
    // killed at once. Raises ConsoleRunError when the program cannot be started; every
    // descriptor is closed on every path.
    std::uint32_t RunConsole(const std::string& program, const std::vector<std::string>& arguments,
                             std::vector<std::string>* outputLines, ConsoleLineSink* sink);
    // The two halves of RunConsole, for a caller with other work to do while the child
    // runs: Start raises what RunConsole raises; Finish reads the started child's output
    // to its end and returns its exit code. The child's own niceRefused() tells about its
    // priority.
    Started Start(const std::string& program, const std::vector<std::string>& arguments);
    std::uint32_t Finish(Started& started, std::vector<std::string>* outputLines,
                         ConsoleLineSink* sink);

    // The program's path as it will be run: a name without "/" is searched in PATH, a
    // name with "/" is taken as it is. Raises ConsoleRunError "Could not find file <path>"
    // when it is not there, and "Executable image is not a supported type" when it is not
    // an executable program (not executable, a folder, neither ELF nor "#!" script).
    static std::string findProgram(const std::string& program);

private:
    std::chrono::milliseconds m_exitWait;
    std::optional<int> m_niceValue;
    bool m_niceRefused = false;
};
