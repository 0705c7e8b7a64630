#include "engine/console_pool.h"

#include "engine/console_child.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <poll.h>
#include <stdexcept>

namespace {

using Clock = ConsoleChild::Clock;
using std::chrono::milliseconds;

milliseconds until(Clock::time_point when) {
    return std::max(std::chrono::duration_cast<milliseconds>(when - Clock::now()), milliseconds(0));
}

} // namespace

struct ConsolePool::Entry {
    Entry(const std::string& path, const std::vector<std::string>& arguments,
          std::vector<std::string>* outputLines, ConsoleLineSink* sink)
        : child(path, arguments, outputLines, sink) {}
    ConsoleChild child;
    // Set when the output has closed: how long the child may take to exit.
    std::optional<Clock::time_point> exitDeadline;
};

ConsolePool::ConsolePool(milliseconds exitWait) : m_exitWait(exitWait) {}

ConsolePool::~ConsolePool() {
    terminateAll();
}

int ConsolePool::start(const std::string& program, const std::vector<std::string>& arguments,
                       std::vector<std::string>* outputLines, ConsoleLineSink* sink) {
    m_children.push_back(
        std::make_unique<Entry>(ConsoleRunner::findProgram(program), arguments, outputLines, sink));
    return m_children.back()->child.processId();
}

void ConsolePool::terminateAll() {
    for (const auto& entry : m_children)
        entry->child.terminate();
}

bool ConsolePool::takeEnded(Ended& ended) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        Entry& entry = **it;
        if (!entry.exitDeadline)
            continue;
        std::optional<std::uint32_t> code = entry.child.tryReap();
        if (!code && Clock::now() >= *entry.exitDeadline)
            code = ConsoleRunner::StillActive;
        if (!code)
            continue;
        entry.child.finishOutput();
        ended = {entry.child.processId(), *code};
        m_children.erase(it);
        return true;
    }
    return false;
}

void ConsolePool::watch(milliseconds timeout) {
    std::vector<pollfd> watched;
    std::vector<Entry*> readers; // the child whose output each watched descriptor is, or null
    for (const auto& entry : m_children) {
        if (!entry->exitDeadline) {
            watched.push_back({entry->child.outputFd(), POLLIN, 0});
            readers.push_back(entry.get());
        } else if (entry->child.exitFd() >= 0) {
            watched.push_back({entry->child.exitFd(), POLLIN, 0});
            readers.push_back(nullptr);
        } else {
            timeout = std::min(timeout, milliseconds(1)); // no process descriptor: look again soon
        }
        if (entry->exitDeadline)
            timeout = std::min(timeout, until(*entry->exitDeadline) + milliseconds(1));
    }
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(timeout.count()));
    if (ready <= 0)
        return;
    for (std::size_t i = 0; i < readers.size(); ++i) {
        if (!readers[i] || watched[i].revents == 0)
            continue;
        if (!readers[i]->child.readOutput())
            readers[i]->exitDeadline = Clock::now() + m_exitWait;
    }
}

ConsolePool::Ended ConsolePool::waitForAny(const std::function<void()>& idle) {
    if (m_children.empty())
        throw std::logic_error("no console child is running");
    auto nextIdle = Clock::now() + ConsoleRunner::IdleInterval;
    Ended ended{};
    while (!takeEnded(ended)) {
        watch(until(nextIdle));
        if (Clock::now() >= nextIdle) {
            if (idle)
                idle();
            nextIdle = Clock::now() + ConsoleRunner::IdleInterval;
        }
    }
    return ended;
}
