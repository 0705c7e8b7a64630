#include "engine/encoder_pool.h"

#include <QCoreApplication>

#include "engine/line_assembler.h"
#include "util/path_text.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

// How often the end of a child is looked for where the kernel gives no process
// descriptor to watch.
constexpr std::chrono::milliseconds ReapPollInterval{10};
constexpr std::size_t ReadSize = 65536;
// What the output pipe of a job whose reads pause holds meanwhile.
constexpr int PausedOutputPipeSize = 1 << 20;
// A decoder that the encoder stopped reading from ends by this signal: the encoder's own
// result says why.
constexpr std::uint32_t EndedByBrokenPipe = 128 + SIGPIPE;

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads what is there on a non-blocking descriptor into the assembler: the bytes read,
// none once the writers have closed it.
std::optional<std::size_t> readInto(int fd, LineAssembler& assembler) {
    char buffer[ReadSize];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count > 0) {
        assembler.feed(buffer, static_cast<std::size_t>(count));
        return static_cast<std::size_t>(count);
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return 0;
    return std::nullopt;
}

} // namespace

// The end of a child whose output has closed, watched on the event loop: its process
// descriptor tells, or a poll where the kernel gives none. One still running after the
// exit wait is reported StillActive. ended is called once, possibly from the constructor.
class EncoderPool::ChildEnd {
public:
    ChildEnd(ChildProcess& child, std::chrono::milliseconds exitWait, QObject* context,
             std::function<void(std::uint32_t)> ended)
        : m_child(child), m_ended(std::move(ended)) {
        if (lookForExit())
            return;
        m_exitWait.setSingleShot(true);
        QObject::connect(&m_exitWait, &QTimer::timeout, context,
                         [this] { report(ChildProcess::StillActive); });
        m_exitWait.start(exitWait);
        if (m_child.exitFd() >= 0) {
            m_exited = std::make_unique<QSocketNotifier>(m_child.exitFd(), QSocketNotifier::Read);
            QObject::connect(m_exited.get(), &QSocketNotifier::activated, context,
                             [this] { lookForExit(); });
        } else {
            QObject::connect(&m_reapPoll, &QTimer::timeout, context, [this] { lookForExit(); });
            m_reapPoll.start(ReapPollInterval);
        }
    }

private:
    bool lookForExit() {
        if (const std::optional<std::uint32_t> exitCode = m_child.tryReap()) {
            report(*exitCode);
            return true;
        }
        return false;
    }

    void report(std::uint32_t exitCode) {
        if (m_reported)
            return;
        m_reported = true;
        if (m_exited)
            m_exited->setEnabled(false);
        m_exitWait.stop();
        m_reapPoll.stop();
        m_ended(exitCode);
    }

    ChildProcess& m_child;
    std::function<void(std::uint32_t)> m_ended;
    std::unique_ptr<QSocketNotifier> m_exited;
    QTimer m_exitWait;
    QTimer m_reapPoll;
    bool m_reported = false;
};

// One job: the encoder, and the decoder feeding it where there is one. The job ends when
// both have ended; a decoder that failed on its own (not for want of a reader) makes the
// job fail with the decoder's exit code and its words, whatever the encoder made of the
// audio it got.
class EncoderPool::Job : public LineAssembler::Handler {
public:
    Job(EncoderPool& pool, int number, ConsoleRunner::Started started,
        std::vector<std::string>* outputLines, std::string decoderName)
        : m_pool(pool), m_number(number), m_child(std::move(started.child)),
          m_output(std::move(started.output)), m_outputLines(outputLines),
          m_assembler(outputLines, this), m_decoder(std::move(started.decoder)),
          m_decoderErrors(std::move(started.decoderErrors)),
          m_decoderAssembler(&m_decoderLines, nullptr), m_decoderName(std::move(decoderName)) {
        setNonBlocking(m_output.get());
        m_readable = std::make_unique<QSocketNotifier>(m_output.get(), QSocketNotifier::Read);
        QObject::connect(m_readable.get(), &QSocketNotifier::activated, &m_pool.m_context,
                         [this] { read(); });
        pauseReadsUntilExit();
        if (!m_decoder)
            return;
        setNonBlocking(m_decoderErrors.get());
        m_decoderReadable =
            std::make_unique<QSocketNotifier>(m_decoderErrors.get(), QSocketNotifier::Read);
        QObject::connect(m_decoderReadable.get(), &QSocketNotifier::activated, &m_pool.m_context,
                         [this] { readDecoderErrors(); });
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
        // The decoder is in the encoder's group; it is killed by itself too in case it
        // left the group.
        m_child->stop();
        if (m_decoder)
            m_decoder->stop();
        // A process that left the group could hold a pipe forever: a stopped child's
        // output counts as closed.
        if (m_output.valid())
            outputClosed();
        if (m_decoderErrors.valid())
            decoderErrorsClosed();
    }

    // The children not reaped yet, for the pool to kill and reap.
    std::vector<std::unique_ptr<ChildProcess>> takeChildren() {
        std::vector<std::unique_ptr<ChildProcess>> children;
        for (auto* child : {&m_child, &m_decoder})
            if (*child && !(*child)->reaped())
                children.push_back(std::move(*child));
        return children;
    }
    int processId() const { return m_child->processId(); }

private:
    // Reads are paused only where the child's end can cut the pause short (its process
    // descriptor), so its last lines and its end are seen at once.
    void pauseReadsUntilExit() {
        if (m_child->exitFd() < 0)
            return;
        ::fcntl(m_output.get(), F_SETPIPE_SZ, PausedOutputPipeSize);
        m_readPause.setSingleShot(true);
        m_readPause.setInterval(m_pool.m_readPause);
        QObject::connect(&m_readPause, &QTimer::timeout, &m_pool.m_context, [this] {
            if (m_output.valid())
                m_readable->setEnabled(true);
        });
        m_exitSeen = std::make_unique<QSocketNotifier>(m_child->exitFd(), QSocketNotifier::Read);
        QObject::connect(m_exitSeen.get(), &QSocketNotifier::activated, &m_pool.m_context, [this] {
            m_exitSeen->setEnabled(false);
            m_readPause.stop();
            if (m_output.valid()) {
                m_readable->setEnabled(true);
                read();
            }
        });
    }

    // A read that filled the buffer is followed at once: the child writes faster than
    // a pause would let through.
    void read() {
        const std::optional<std::size_t> count = readInto(m_output.get(), m_assembler);
        if (!count) {
            outputClosed();
        } else if (*count > 0 && *count < ReadSize && m_exitSeen && m_exitSeen->isEnabled()) {
            m_readable->setEnabled(false);
            m_readPause.start();
        }
    }

    void readDecoderErrors() {
        if (!readInto(m_decoderErrors.get(), m_decoderAssembler))
            decoderErrorsClosed();
    }

    // The child and everything it started have closed the output: the child has the exit
    // wait to end.
    void outputClosed() {
        m_readPause.stop();
        if (m_exitSeen) // no read is left to pause; the child's end is watched from here
            m_exitSeen->setEnabled(false);
        m_readable->setEnabled(false);
        m_output.reset();
        m_encoderEnd = std::make_unique<ChildEnd>(*m_child, m_pool.m_exitWait, &m_pool.m_context,
                                                  [this](std::uint32_t code) {
                                                      m_encoderCode = code;
                                                      endWhenBothEnded();
                                                  });
    }

    void decoderErrorsClosed() {
        m_decoderReadable->setEnabled(false);
        m_decoderErrors.reset();
        m_decoderAssembler.finish();
        m_decoderEnd = std::make_unique<ChildEnd>(*m_decoder, m_pool.m_exitWait, &m_pool.m_context,
                                                  [this](std::uint32_t code) {
                                                      m_decoderCode = code;
                                                      endWhenBothEnded();
                                                  });
    }

    bool decoderFailed() const {
        return m_decoder && !m_decoder->stopped() && *m_decoderCode != 0 &&
               *m_decoderCode != EndedByBrokenPipe;
    }

    // The decoder's words for its failure; a decoder that said nothing is named with the
    // way it ended.
    std::vector<std::string> decoderReason() const {
        std::vector<std::string> reason;
        for (const std::string& line : m_decoderLines)
            if (!line.empty())
                reason.push_back(line);
        if (reason.empty())
            reason.push_back(m_decoderName + ": " +
                             (*m_decoderCode > 128 && *m_decoderCode < ChildProcess::StillActive
                                  ? "ended by signal " + std::to_string(*m_decoderCode - 128)
                                  : "ended with exit code " + std::to_string(*m_decoderCode)));
        return reason;
    }

    void endWhenBothEnded() {
        if (m_ended || !m_encoderCode || (m_decoder && !m_decoderCode))
            return;
        m_ended = true;
        m_readable->setEnabled(false);
        m_assembler.finish();
        std::uint32_t exitCode = *m_encoderCode;
        if (decoderFailed()) {
            exitCode = *m_decoderCode;
            const std::vector<std::string> reason = decoderReason();
            for (const std::string& line : reason) {
                if (m_outputLines)
                    m_outputLines->push_back(line);
                m_pool.m_listener.encoderLine(m_number, line);
            }
            m_pool.m_listener.decoderFailed(m_number, reason);
        }
        m_pool.jobEnded(m_number, exitCode);
    }

    EncoderPool& m_pool;
    int m_number;
    std::unique_ptr<ChildProcess> m_child;
    FileDescriptor m_output;
    std::vector<std::string>* m_outputLines;
    LineAssembler m_assembler;
    std::unique_ptr<QSocketNotifier> m_readable;
    QTimer m_readPause;
    std::unique_ptr<QSocketNotifier> m_exitSeen; // the child's end, while reads are paused
    std::unique_ptr<ChildEnd> m_encoderEnd;
    std::optional<std::uint32_t> m_encoderCode;
    std::unique_ptr<ChildProcess> m_decoder;
    FileDescriptor m_decoderErrors;
    std::vector<std::string> m_decoderLines;
    LineAssembler m_decoderAssembler;
    std::string m_decoderName;
    std::unique_ptr<QSocketNotifier> m_decoderReadable;
    std::unique_ptr<ChildEnd> m_decoderEnd;
    std::optional<std::uint32_t> m_decoderCode;
    std::string m_written;
    std::string m_shown;
    bool m_ended = false;
};

EncoderPool::EncoderPool(Listener& listener, std::chrono::milliseconds exitWait,
                         std::chrono::milliseconds readPause)
    : m_listener(listener), m_exitWait(exitWait), m_readPause(readPause) {
    QObject::connect(&m_leftoverReaper, &QTimer::timeout, &m_context, [this] { reapLeftovers(); });
}

// Jobs still running are killed and reaped with their children; nobody hears of them.
EncoderPool::~EncoderPool() {
    // Ended jobs whose end is still to be told go first, while the pool is whole.
    QCoreApplication::removePostedEvents(&m_context);
    m_jobs.clear();
}

int EncoderPool::start(const std::string& program, const std::vector<std::string>& arguments,
                       std::vector<std::string>* outputLines, std::optional<int> niceValue) {
    return adopt(ConsoleRunner::Start(program, arguments, niceValue), outputLines);
}

int EncoderPool::startPipeline(const ConsoleRunner::Decoder& decoder, const std::string& program,
                               const std::vector<std::string>& arguments,
                               std::vector<std::string>* outputLines,
                               std::optional<int> niceValue) {
    return adopt(ConsoleRunner::StartPipeline(decoder, program, arguments, niceValue), outputLines,
                 nameOf(decoder.program));
}

int EncoderPool::adopt(ConsoleRunner::Started started, std::vector<std::string>* outputLines,
                       const std::string& decoderName) {
    m_niceRefused = started.child->niceRefused();
    const int number = m_nextJob++;
    m_jobs.emplace(
        number, std::make_unique<Job>(*this, number, std::move(started), outputLines, decoderName));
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

// The end is told from the event loop, never from inside the notifier that saw it nor
// from the call that started or stopped the job: the listener may start the next job at
// once. The job's notifiers go with it then.
void EncoderPool::jobEnded(int job, std::uint32_t exitCode) {
    const auto found = m_jobs.find(job);
    std::shared_ptr<Job> ended(std::move(found->second));
    m_jobs.erase(found);
    // A child that outlived the exit wait is killed, and reaped once it is gone.
    for (std::unique_ptr<ChildProcess>& child : ended->takeChildren()) {
        child->stop();
        m_leftovers.push_back(std::move(child));
    }
    reapLeftovers();
    QMetaObject::invokeMethod(
        &m_context,
        [this, ended, job, exitCode]() mutable {
            ended.reset();
            m_listener.encoderEnded(job, exitCode);
        },
        Qt::QueuedConnection);
}

void EncoderPool::reapLeftovers() {
    for (auto it = m_leftovers.begin(); it != m_leftovers.end();)
        it = (*it)->tryReap() || (*it)->reaped() ? m_leftovers.erase(it) : it + 1;
    if (m_leftovers.empty())
        m_leftoverReaper.stop();
    else if (!m_leftoverReaper.isActive())
        m_leftoverReaper.start(ReapPollInterval);
}
