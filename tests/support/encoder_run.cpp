/*
 * Runs one encoder job to its end for a test. run starts the job on the pool, which calls back the
 * listener methods here to record lines, a decoder's failure and the exit code. Setting the exit
 * code also quits the local event loop that run waits in.
 */
#include "encoder_run.h"

EncoderRun::EncoderRun(std::chrono::milliseconds exitWait, std::chrono::milliseconds readPause)
    : pool(*this, exitWait, readPause) {}

void EncoderRun::encoderLine(int endedJob, const std::string& line) {
    jobs.push_back(endedJob);
    lines.push_back(line);
    if (onLine)
        onLine(endedJob, line);
}

void EncoderRun::decoderFailed(int, const std::vector<std::string>& reason) {
    decoderReason = reason;
}

void EncoderRun::encoderEnded(int, std::uint32_t code) {
    exitCode = code;
    m_loop.quit();
}

std::uint32_t EncoderRun::run(const std::string& program, const std::vector<std::string>& arguments,
                              std::vector<std::string>* list, std::optional<int> niceValue) {
    job = decoder ? pool.startPipeline(*decoder, program, arguments, list, niceValue)
                  : pool.start(program, arguments, list, niceValue);
    processId = pool.processId(job);
    if (onStarted)
        onStarted();
    // If the job already ended during start or onStarted, the exit code is set, and exec would
    // wait for a quit that was already called.
    if (!exitCode)
        m_loop.exec();
    return *exitCode;
}
