#include "engine/console_pool.h"

#include "engine/child_process.h"
#include "engine/console_line_sink.h"
#include "engine/console_run_error.h"
#include "engine/line_assembler.h"
#include "util/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace {

using Clock = ChildProcess::Clock;
using std::chrono::milliseconds;

milliseconds until(Clock::time_point when) {
    return std::max(std::chrono::duration_cast<milliseconds>(when - Clock::now()), milliseconds(0));
}

// The pipe of one child: the read end stays here, the write end goes to the child.
struct ChildPipe {
    ChildPipe() {
        if (const int error = FileDescriptor::MakePipe(readEnd, writeEnd))
            throw ConsoleRunError(std::strerror(error));
    }
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
};

} // namespace

struct ConsolePool::Entry : LineAssembler::Handler {
    Entry(const std::string& path, const std::vector<std::string>& arguments,
          std::vector<std::string>* outputLines, ConsoleLineSink* lineSink,
          std::optional<int> niceValue)
        : child(path, arguments, pipe.writeEnd.get(), niceValue), sink(lineSink),
          assembler(outputLines, this) {
        // Reading ends when the child and everything it started have closed the pipe, so
        // this process must not keep a write end of its own.
        pipe.writeEnd.reset();
    }
    void lineFinished(const std::string& line) override {
        if (sink)
            sink->lineFinished(child.processId(), line);
    }
    // Reads what the pipe holds; false once every writer has closed it.
    bool read() {
        char buffer[ConsoleRunner::ReadSize];
        const ssize_t count = ::read(pipe.readEnd.get(), buffer, sizeof buffer);
        if (count > 0)
            assembler.feed(buffer, static_cast<std::size_t>(count));
        if (count > 0 || (count < 0 && (errno == EINTR || errno == EAGAIN)))
            return true;
        pipe.readEnd.reset();
        return false;
    }

    ChildPipe pipe;
    ChildProcess child;
    ConsoleLineSink* sink;
    LineAssembler assembler;
    // Set when the output has closed: how long the child may take to exit.
    std::optional<Clock::time_point> exitDeadline;
};

ConsolePool::ConsolePool(milliseconds exitWait) : m_exitWait(exitWait) {}

ConsolePool::~ConsolePool() {
    terminateAll();
}

int ConsolePool::start(const std::string& program, const std::vector<std::string>& arguments,
                       std::vector<std::string>* outputLines, ConsoleLineSink* sink,
                       std::optional<int> niceValue) {
    m_children.push_back(std::make_unique<Entry>(ConsoleRunner::findProgram(program), arguments,
                                                 outputLines, sink, niceValue));
    m_niceRefused = m_children.back()->child.niceRefused();
    return m_children.back()->child.processId();
}

void ConsolePool::terminateAll() {
    for (const auto& entry : m_children) {
        if (!entry->child.stopped())
            entry->child.stop();
        // A process that left the group could hold the pipe forever; a stopped child's
        // output counts as ended.
        if (!entry->exitDeadline) {
            entry->pipe.readEnd.reset();
            entry->exitDeadline = Clock::now() + m_exitWait;
        }
    }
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
        entry.assembler.finish();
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
            watched.push_back({entry->pipe.readEnd.get(), POLLIN, 0});
            readers.push_back(entry.get());
            continue;
        }
        if (entry->child.exitFd() >= 0) {
            watched.push_back({entry->child.exitFd(), POLLIN, 0});
            readers.push_back(nullptr);
        } else {
            timeout = std::min(timeout, milliseconds(1)); // no process descriptor: look again soon
        }
        timeout = std::min(timeout, until(*entry->exitDeadline) + milliseconds(1));
    }
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(timeout.count()));
    if (ready <= 0)
        return;
    for (std::size_t i = 0; i < readers.size(); ++i) {
        if (!readers[i] || watched[i].revents == 0)
            continue;
        if (!readers[i]->read())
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
