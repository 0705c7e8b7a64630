#pragma once

#include "engine/child_process.h"
#include "util/file_descriptor.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Starts a console program, the encoder in practice, as a child with standard output
// and standard error on one pipe and standard input from /dev/null. The child gets the
// argument vector as it is (no shell ever), this process's environment and folder. The
// encoder pool reads the pipe and waits for the end on the application's event loop.
class ConsoleRunner {
public:
    // How long the child may take to exit after its output has closed.
    static constexpr std::chrono::milliseconds DefaultExitWait{5000};
    // The exit code of a child still running after the exit wait; it is killed then.
    static constexpr std::uint32_t StillActive = ChildProcess::StillActive;

    // A started child and the read end of its output pipe: until someone reads it, what
    // the child writes waits in the pipe. A child fed by a decoder comes with the decoder
    // (in the child's process group) and the read end of the decoder's standard error.
    struct Started {
        std::unique_ptr<ChildProcess> child;
        FileDescriptor output;
        std::unique_ptr<ChildProcess> decoder;
        FileDescriptor decoderErrors;
    };

    // The decoder of a pipeline: its standard output is the encoder's standard input.
    struct Decoder {
        std::string program;
        std::vector<std::string> arguments;
    };

    // Descriptors a start may need at most (the programs' files, four pipes, the
    // children's standard input, the process descriptors), held back so that a process
    // that has run out of descriptors can still start a program.
    static constexpr std::size_t ReservedDescriptors = 14;
    // Takes the reserve, as far as descriptors are free; each start gives it up for its
    // own use and takes it back after. Called at the program's start.
    static void ReserveDescriptors();

    // Starts program with arguments (argument 1 onwards), at the nice value when one is
    // given. Raises ConsoleRunError when the program cannot be started, with the system's
    // reason (the file that cannot be found or run, or the resource that ran out: "Too
    // many open files", say); every descriptor is closed on every path.
    static Started Start(const std::string& program, const std::vector<std::string>& arguments,
                         std::optional<int> niceValue = std::nullopt);
    // Starts decoder | program: the program reads the decoder's standard output, both run
    // at the nice value in the program's process group, and the decoder's standard error
    // comes back on a pipe of its own. Raises ConsoleRunError as Start does when either
    // cannot be started; then neither runs.
    static Started StartPipeline(const Decoder& decoder, const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 std::optional<int> niceValue = std::nullopt);

    // The program's path as it will be run: a name without "/" is searched in PATH, a
    // name with "/" is taken as it is. Raises ConsoleRunError "Could not find file <path>"
    // when it is not there, and "Executable image is not a supported type" when it is not
    // an executable program (not executable, a folder, neither ELF nor "#!" script).
    static std::string findProgram(const std::string& program);
};
