#pragma once

#include "engine/line_assembler.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ConsoleLineSink;

// One started console child: the one place where an encoder process is started (standard
// output and standard error on one pipe, standard input from /dev/null, no shell) and
// stopped, shared by the one-file runner and the runner of several files at once. Its
// output is assembled into console lines that go to the output-line list and the sink.
class ConsoleChild {
public:
    using Clock = std::chrono::steady_clock;

    // Starts path (a program as ConsoleRunner::findProgram returns it) with arguments.
    // Raises ConsoleRunError when it cannot be started.
    ConsoleChild(const std::string& path, const std::vector<std::string>& arguments,
                 std::vector<std::string>* outputLines, ConsoleLineSink* sink);
    // A child not yet reaped is reaped later, so it never stays a zombie.
    ~ConsoleChild();
    ConsoleChild(const ConsoleChild&) = delete;
    ConsoleChild& operator=(const ConsoleChild&) = delete;

    int processId() const { return m_processId; }
    // The pipe's read end, -1 once the output has ended.
    int outputFd() const { return m_readFd; }
    // Reads what the pipe holds; false once every writer has closed it.
    bool readOutput();
    // Readable when the child has exited (-1 on kernels without process descriptors).
    int exitFd() const { return m_exitFd; }
    // The exit code when the child has ended, without waiting.
    std::optional<std::uint32_t> tryReap();
    // Waits for the exit until the deadline (ConsoleRunner::StillActive after it),
    // calling the sink's idle hook between short waits.
    std::uint32_t waitForExit(Clock::time_point deadline, ConsoleLineSink* sink);
    // Finishes the line once more at the end of the run, even when nothing is buffered.
    void finishOutput() { m_assembler.finish(); }
    // Stops the child at once; it is then reported with exit code 1, as an aborted run.
    bool terminate();

private:
    class Forwarder : public LineAssembler::Handler {
    public:
        Forwarder(ConsoleLineSink* sink, int processId) : m_sink(sink), m_processId(processId) {}
        void lineFinished(const std::string& line) override;

    private:
        ConsoleLineSink* m_sink;
        int m_processId;
    };

    struct Started {
        int processId;
        int readFd;
    };
    ConsoleChild(Started started, std::vector<std::string>* outputLines, ConsoleLineSink* sink);
    static Started start(const std::string& path, const std::vector<std::string>& arguments);
    void closeOutput();

    int m_processId = -1;
    int m_readFd = -1;
    int m_exitFd = -1;
    bool m_reaped = false;
    Forwarder m_forwarder;
    LineAssembler m_assembler;
};
