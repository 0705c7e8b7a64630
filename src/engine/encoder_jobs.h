#pragma once

#include "engine/console_pool.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The encoder runs of a conversion with several files at once: each file's console lines
// are kept apart and handed over when it ends (so the log reads file by file), and its
// percentage is read from its own progress line. Abort stops every run at once.
class EncoderJobs {
public:
    // What the runs need from around them while they are watched.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A run started, ended or showed a new percentage.
        virtual void runningChanged() = 0;
        // Called at least every ConsoleRunner::IdleInterval while the runs are watched.
        virtual void idle() = 0;
        virtual bool abortRequested() const = 0;
    };
    struct Running {
        int job;
        std::string fileName;
        int percent;
    };
    struct Ended {
        int job;
        std::uint32_t exitCode;
        std::vector<std::string> lines; // the file's console lines, as the log shows them
    };

    explicit EncoderJobs(Listener& listener,
                         std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait);
    ~EncoderJobs();
    EncoderJobs(const EncoderJobs&) = delete;
    EncoderJobs& operator=(const EncoderJobs&) = delete;

    // Starts program with arguments for the file shown as fileName, at the nice value when
    // one is given; returns the run's number.
    int start(const std::string& program, const std::vector<std::string>& arguments,
              const std::string& fileName, bool decoding,
              std::optional<int> niceValue = std::nullopt);
    // Whether the last run had to start at this process's own level.
    bool niceRefused() const { return m_pool.niceRefused(); }
    // Waits until one run has ended. Needs a started run.
    Ended waitForAny();
    // Stops every run at once and waits for their ends.
    void stopAll();
    // The runs in the order they started.
    std::vector<Running> running() const;
    std::size_t count() const { return m_jobs.size(); }

private:
    class Job;

    Listener& m_listener;
    ConsolePool m_pool;
    std::vector<std::unique_ptr<Job>> m_jobs;
};
