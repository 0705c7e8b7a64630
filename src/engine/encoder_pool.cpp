#include "engine/encoder_pool.h"

#include "engine/line_assembler.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How often the end of a child is looked for where the kernel gives no process
// descriptor to watch.
constexpr std::chrono::milliseconds ReapPollInterval{10};
constexpr std::size_t ReadSize = 65536;

} // namespace

class EncoderPool::Job : public LineAssembler::Handler {
public:
    Job(EncoderPool& pool, int number, ConsoleRunner::Started started,
        std::vector<std::string>* outputLines)
        : m_pool(pool), m_number(number), m_child(std::move(started.child)),
          m_output(std::move(started.output)), m_assembler(outputLines, this) {
        ::fcntl(m_output.get(), F_SETFL, ::fcntl(m_output.get(), F_GETFL) | O_NONBLOCK);
        m_readable = std::make_unique<QSocketNotifier>(m_output.get(), QSocketNotifier::Read);
        QObject::connect(m_readable.get(), &QSocketNotifier::activated, &m_pool.m_context,
                         [this] { read(); });
    }

    void lineFinished(const std::string& line) override {
        m_pool.m_listener.encoderLine(m_number, line);
    }

    void rewrite(std::string& line) override {
        if (m_written.empty())
            return;
        for (auto at = line.find(m_written); at != std::string::npos;
             at = line.find(m_written, at + m_shown.size()))
            line.replace(at, m_written.size(), m_shown);
    }

    void showPathAs(const std::string& written, const std::string& shown) {
        m_written = written;
        m_shown = shown;
    }

    void stop() {
        if (m_ended)
            return;
        m_child->stop();
        // A process that left the group could hold the pipe forever: a stopped child's
        // output counts as closed.
        if (m_output.valid())
            outputClosed();
    }

    std::unique_ptr<ChildProcess> takeChild() { return std::move(m_child); }
    int processId() const { return m_child->processId(); }

private:
    void read() {
        char buffer[ReadSize];
        const ssize_t count = ::read(m_output.get(), buffer, sizeof buffer);
        if (count > 0) {
            m_assembler.feed(buffer, static_cast<std::size_t>(count));
            return;
        }
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        outputClosed();
    }

    // The child and everything it started have closed the output: the child has the exit
    // wait to end.
    void outputClosed() {
        m_readable->setEnabled(false);
        m_output.reset();
        m_exitWait = std::make_unique<QTimer>();
        m_exitWait->setSingleShot(true);
        QObject::connect(m_exitWait.get(), &QTimer::timeout, &m_pool.m_context,
                         [this] { end(ChildProcess::StillActive); });
        m_exitWait->start(m_pool.m_exitWait);
        if (m_child->exitFd() >= 0) {
            m_exited = std::make_unique<QSocketNotifier>(m_child->exitFd(), QSocketNotifier::Read);
            QObject::connect(m_exited.get(), &QSocketNotifier::activated, &m_pool.m_context,
                             [this] { lookForExit(); });
        } else {
            m_reapPoll = std::make_unique<QTimer>();
            QObject::connect(m_reapPoll.get(), &QTimer::timeout, &m_pool.m_context,
                             [this] { lookForExit(); });
            m_reapPoll->start(ReapPollInterval);
        }
        lookForExit();
    }

    void lookForExit() {
        if (const std::optional<std::uint32_t> exitCode = m_child->tryReap())
            end(*exitCode);
    }

    void end(std::uint32_t exitCode) {
        if (m_ended)
            return;
        m_ended = true;
        for (QSocketNotifier* notifier : {m_readable.get(), m_exited.get()})
            if (notifier)
                notifier->setEnabled(false);
        for (QTimer* timer : {m_exitWait.get(), m_reapPoll.get()})
            if (timer)
                timer->stop();
        m_assembler.finish();
        m_pool.jobEnded(m_number, exitCode);
    }

    EncoderPool& m_pool;
    int m_number;
    std::unique_ptr<ChildProcess> m_child;
    FileDescriptor m_output;
    LineAssembler m_assembler;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_exited;
    std::unique_ptr<QTimer> m_exitWait;
    std::unique_ptr<QTimer> m_reapPoll;
    std::string m_written;
    std::string m_shown;
    bool m_ended = false;
};

EncoderPool::EncoderPool(Listener& listener, std::chrono::milliseconds exitWait)
    : m_listener(listener), m_exitWait(exitWait) {
    QObject::connect(&m_leftoverReaper, &QTimer::timeout, &m_context, [this] { reapLeftovers(); });
}

// Jobs still running are killed and reaped with their children; nobody hears of them.
EncoderPool::~EncoderPool() {
    m_jobs.clear();
    m_retired.clear();
}

int EncoderPool::start(const std::string& program, const std::vector<std::string>& arguments,
                       std::vector<std::string>* outputLines, std::optional<int> niceValue) {
    return adopt(ConsoleRunner::Start(program, arguments, niceValue), outputLines);
}

int EncoderPool::adopt(ConsoleRunner::Started started, std::vector<std::string>* outputLines) {
    m_niceRefused = started.child->niceRefused();
    const int number = m_nextJob++;
    m_jobs.emplace(number, std::make_unique<Job>(*this, number, std::move(started), outputLines));
    return number;
}

void EncoderPool::showPathAs(int job, const std::string& written, const std::string& shown) {
    const auto found = m_jobs.find(job);
    if (found != m_jobs.end())
        found->second->showPathAs(written, shown);
}

int EncoderPool::processId(int job) const {
    const auto found = m_jobs.find(job);
    return found == m_jobs.end() ? 0 : found->second->processId();
}

void EncoderPool::stop(int job) {
    const auto found = m_jobs.find(job);
    if (found != m_jobs.end())
        found->second->stop();
}

void EncoderPool::stopAll() {
    std::vector<int> numbers;
    for (const auto& [number, job] : m_jobs)
        numbers.push_back(number);
    for (const int number : numbers)
        stop(number);
}

void EncoderPool::jobEnded(int job, std::uint32_t exitCode) {
    const auto found = m_jobs.find(job);
    std::unique_ptr<Job> ended = std::move(found->second);
    m_jobs.erase(found);
    // A child that outlived the exit wait is killed, and reaped once it is gone.
    std::unique_ptr<ChildProcess> child = ended->takeChild();
    if (!child->reaped()) {
        child->stop();
        m_leftovers.push_back(std::move(child));
    }
    retire(std::move(ended));
    reapLeftovers();
    m_listener.encoderEnded(job, exitCode);
}

void EncoderPool::reapLeftovers() {
    for (auto it = m_leftovers.begin(); it != m_leftovers.end();)
        it = (*it)->tryReap() || (*it)->reaped() ? m_leftovers.erase(it) : it + 1;
    if (m_leftovers.empty())
        m_leftoverReaper.stop();
    else if (!m_leftoverReaper.isActive())
        m_leftoverReaper.start(ReapPollInterval);
}

void EncoderPool::retire(std::unique_ptr<Job> job) {
    if (m_retired.empty())
        QTimer::singleShot(0, &m_context, [this] { m_retired.clear(); });
    m_retired.push_back(std::move(job));
}
