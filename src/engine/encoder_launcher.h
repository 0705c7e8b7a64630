#pragma once

#include "engine/conversion_file.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

// The encoders a conversion session starts: one per file, any number at once. A job's
// console lines and its end are signalled; the session takes each end from the event loop.
class EncoderLauncher : public QObject {
    Q_OBJECT
public:
    struct Started {
        int job;                   // tells the job from the other started jobs
        std::string partialOutput; // the file the encoder writes
    };
    using QObject::QObject;
    // Starts the encoder on one file writing partialOutput (or another partial output it
    // names, for a job started before the run). Raises ConsoleRunError when it cannot start.
    virtual Started start(const ConversionFile& file, const std::string& partialOutput) = 0;
    // Stops every started job at once; each then ends.
    virtual void stopAll() = 0;

signals:
    // The job's console so far, as a console window shows it (a progress line rewritten
    // in place stays one line); the newest line is the last.
    void consoleChanged(int job, const std::vector<std::string>& console);
    // The job has ended. reason holds up to a few of its last lines that are not blank:
    // its own words for a failure.
    void ended(int job, std::uint32_t exitCode, const std::vector<std::string>& reason);
    // A job had to start at this process's own priority, not the one asked for.
    void priorityRefused();
};
