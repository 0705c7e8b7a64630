#pragma once

#include "engine/console_runner.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The encoders of a conversion, any number at once, watched on the application's event
// loop: a notifier on each output pipe assembles its console lines, and a notifier on
// each process descriptor reports its end. Nothing blocks and nothing waits for one child
// while another has something to say. An encoder writes its progress many times a second
// and waking for each write takes a processor from the encoders, so after a read the job
// lets the pipe gather output for the read pause; the child's end cuts the pause short,
// and a read that fills the buffer is followed at once. A child whose output has closed may
// take the exit wait to end; one that outlives it is reported as StillActive and killed.
// A job may be a pipeline, a decoder feeding the encoder: it ends when both have ended.
// Children still running when the pool goes are killed and reaped.
class EncoderPool {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        // Every finished line of a job, including the final one after its end.
        virtual void encoderLine(int job, const std::string& line) {
            (void)job;
            (void)line;
        }
        // The decoder of a pipeline job failed on its own; reason holds its words (also
        // handed on as the job's last lines). Said just before the job's end.
        virtual void decoderFailed(int job, const std::vector<std::string>& reason) {
            (void)job;
            (void)reason;
        }
        // The job has ended with its exit code: the exit status, 1 for a stopped job,
        // 128 + the signal for one ended by another signal, StillActive for one that
        // outlived the exit wait; for a pipeline whose decoder failed, the decoder's. The pool
        // may be used again from here.
        virtual void encoderEnded(int job, std::uint32_t exitCode) = 0;
    };

    static constexpr std::chrono::milliseconds DefaultReadPause{100};

    explicit EncoderPool(Listener& listener,
                         std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait,
                         std::chrono::milliseconds readPause = DefaultReadPause);
    ~EncoderPool();
    EncoderPool(const EncoderPool&) = delete;
    EncoderPool& operator=(const EncoderPool&) = delete;

    // Starts program with arguments at the nice value when one is given and returns the
    // job's number. Its lines also go to outputLines when given, which must outlive the
    // job. Raises ConsoleRunError when the program cannot be started.
    int start(const std::string& program, const std::vector<std::string>& arguments,
              std::vector<std::string>* outputLines, std::optional<int> niceValue = std::nullopt);
    // Starts decoder | program, the program reading the decoder's output, both in one
    // process group, so that stopping the job ends both.
    int startPipeline(const ConsoleRunner::Decoder& decoder, const std::string& program,
                      const std::vector<std::string>& arguments,
                      std::vector<std::string>* outputLines,
                      std::optional<int> niceValue = std::nullopt);
    // Watches a child (or pipeline) started elsewhere, as start would have started it;
    // decoderName names a pipeline's decoder in its failures.
    int adopt(ConsoleRunner::Started started, std::vector<std::string>* outputLines,
              const std::string& decoderName = "decoder");
    // The job's lines show `shown` wherever the encoder prints `written`: an encoder
    // writing a partial output names the real output in the log.
    void showPathAs(int job, const std::string& written, const std::string& shown);
    // Whether the last job had to start at this process's own level.
    bool niceRefused() const { return m_niceRefused; }
    // Kills a job, or every job, and its process group at once; each is then reported
    // ended with exit code 1 once the system has taken it down.
    void stop(int job);
    void stopAll();
    std::size_t running() const { return m_jobs.size(); }
    // The process id of a running job's child (0 when it is not running).
    int processId(int job) const;
    bool isRunning(int job) const { return m_jobs.count(job) > 0; }

private:
    class ChildEnd;
    class Job;
    friend class Job;
    void jobEnded(int job, std::uint32_t exitCode);
    void reapLeftovers();

    Listener& m_listener;
    std::chrono::milliseconds m_exitWait;
    std::chrono::milliseconds m_readPause;
    std::map<int, std::unique_ptr<Job>> m_jobs;
    // Children killed after the exit wait, reaped when they are gone.
    std::vector<std::unique_ptr<ChildProcess>> m_leftovers;
    QObject m_context;
    QTimer m_leftoverReaper;
    int m_nextJob = 1;
    bool m_niceRefused = false;
};
