/*
 * Runs several encoders through one console pool, each tracked by a Job holding its own lines and
 * percentage; start registers a job under the pool's process id, waitForAny hands back the ended
 * job's lines and drops it, and the listener hears each change.
 */
#include "engine/encoder_jobs.h"

#include "engine/console_line_sink.h"
#include "engine/progress_rules.h"

#include <algorithm>

class EncoderJobs::Job : public ConsoleLineSink {
public:
    Job(Listener& listener, std::string name, bool decoding)
        : m_listener(listener), fileName(std::move(name)), m_decoding(decoding) {}

    void lineFinished(int, const std::string&) override {
        if (lines.empty())
            return;
        // Only the newest line is read for progress, and the listener hears only when the
        // percentage actually changes.
        const auto found = FileProgressFromLine(lines.back(), m_decoding);
        if (found && *found != percent) {
            percent = *found;
            m_listener.runningChanged();
        }
    }

    Listener& m_listener;
    std::string fileName;
    bool m_decoding;
    int processId = -1;
    int percent = 0;
    std::vector<std::string> lines;
};

EncoderJobs::EncoderJobs(Listener& listener, std::chrono::milliseconds exitWait)
    : m_listener(listener), m_pool(exitWait) {}

// The pool stops whatever still runs when it goes; it reads nothing more into the jobs.
EncoderJobs::~EncoderJobs() = default;

int EncoderJobs::start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& fileName, bool decoding, std::optional<int> niceValue) {
    auto job = std::make_unique<Job>(m_listener, fileName, decoding);
    // The job's line vector and the job itself go to the pool as line store and sink; the
    // unique_ptr keeps both at fixed addresses while m_jobs grows.
    job->processId = m_pool.start(program, arguments, &job->lines, job.get(), niceValue);
    m_jobs.push_back(std::move(job));
    m_listener.runningChanged();
    return m_jobs.back()->processId;
}

EncoderJobs::Ended EncoderJobs::waitForAny() {
    const ConsolePool::Ended ended = m_pool.waitForAny([this] {
        m_listener.idle();
        // Abort stops every encoder at once, silent ones too.
        if (m_listener.abortRequested())
            m_pool.terminateAll();
    });
    const auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [&ended](const auto& job) {
        return job->processId == ended.processId;
    });
    // The lines are moved out before the erase, which destroys the vector the pool filled.
    std::vector<std::string> lines = std::move((*it)->lines);
    m_jobs.erase(it);
    RemoveAmplificationLines(lines);
    m_listener.runningChanged();
    return {ended.processId, ended.exitCode, std::move(lines)};
}

void EncoderJobs::stopAll() {
    m_pool.terminateAll();
    // Waiting with an empty idle callback drains every run's end before the jobs are cleared.
    while (m_pool.running() > 0)
        m_pool.waitForAny({});
    m_jobs.clear();
    m_listener.runningChanged();
}

std::vector<EncoderJobs::Running> EncoderJobs::running() const {
    std::vector<Running> result;
    for (const auto& job : m_jobs)
        result.push_back({job->processId, job->fileName, job->percent});
    return result;
}
