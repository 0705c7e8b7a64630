#pragma once

#include "engine/console_runner.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConsoleLineSink;

// Several console children at once, their pipes and their exits watched together on the
// calling thread (no threads, no blocking read on any one pipe). Each child's lines are
// assembled as the one-file runner assembles them and go to its own list and sink.
class ConsolePool {
public:
    struct Ended {
        int processId;
        std::uint32_t exitCode; // as ConsoleRunner::RunConsole returns it
    };

    explicit ConsolePool(std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait);
    // Children still running when the pool goes are stopped; nobody reads them any more.
    ~ConsolePool();
    ConsolePool(const ConsolePool&) = delete;
    ConsolePool& operator=(const ConsolePool&) = delete;

    // Starts program (found as ConsoleRunner::findProgram finds it), at the nice value
    // when one is given, and returns its process id. outputLines and sink may be null;
    // both must outlive the child's run. Raises ConsoleRunError when the program cannot
    // be started.
    int start(const std::string& program, const std::vector<std::string>& arguments,
              std::vector<std::string>* outputLines, ConsoleLineSink* sink,
              std::optional<int> niceValue = std::nullopt);
    // Whether the last child had to start at this process's own level.
    bool niceRefused() const { return m_niceRefused; }
    // Waits until one child has ended: its output has closed and it has exited, or it
    // outlived the exit wait after its output closed (ConsoleRunner::StillActive; it is
    // reaped later). Children that ended together come out in the order they started.
    // Calls idle at least every ConsoleRunner::IdleInterval. Needs a running child.
    Ended waitForAny(const std::function<void()>& idle);
    std::size_t running() const { return m_children.size(); }
    // Stops every running child and its process group at once; each is then reported
    // with exit code 1.
    void terminateAll();

private:
    struct Entry;
    // The first child that has ended, if any, taken out of the pool.
    bool takeEnded(Ended& ended);
    void watch(std::chrono::milliseconds timeout);

    std::chrono::milliseconds m_exitWait;
    std::vector<std::unique_ptr<Entry>> m_children;
    bool m_niceRefused = false;
};
