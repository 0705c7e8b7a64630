#include "engine/pool_launcher.h"

#include "engine/conversion_session.h"
#include "engine/progress_rules.h"

#include <algorithm>

PoolLauncher::PoolLauncher(CommandFor commandFor, std::string decoderName,
                           std::chrono::milliseconds exitWait, QObject* parent)
    : EncoderLauncher(parent), m_commandFor(std::move(commandFor)),
      m_decoderName(std::move(decoderName)), m_pool(*this, exitWait) {}

EncoderLauncher::Started PoolLauncher::start(const ConversionFile& file,
                                             const std::string& partialOutput) {
    const EncoderCommand command = m_commandFor(file, partialOutput);
    std::vector<std::string>* lines = &m_consoles[Unnumbered].lines;
    int job = 0;
    try {
        job = command.decoder
                  ? m_pool.startPipeline(*command.decoder, command.program, command.arguments,
                                         lines, command.niceValue)
                  : m_pool.start(command.program, command.arguments, lines, command.niceValue);
    } catch (...) {
        m_consoles.erase(Unnumbered);
        throw;
    }
    number(job);
    watch(job, file, partialOutput);
    return {job, partialOutput};
}

EncoderLauncher::Started PoolLauncher::adopt(ConsoleRunner::Started started,
                                             const ConversionFile& file,
                                             const std::string& partialOutput) {
    const int job = m_pool.adopt(std::move(started), &m_consoles[Unnumbered].lines, m_decoderName);
    number(job);
    watch(job, file, partialOutput);
    return {job, partialOutput};
}

// The console keeps its place in memory: the pool writes its lines there.
void PoolLauncher::number(int job) {
    auto console = m_consoles.extract(Unnumbered);
    console.key() = job;
    m_consoles.insert(std::move(console));
}

// The encoder writing a partial output names the real output in its lines.
void PoolLauncher::watch(int job, const ConversionFile& file, const std::string& partialOutput) {
    m_pool.showPathAs(job, partialOutput, file.output);
    if (m_pool.niceRefused())
        emit priorityRefused();
}

void PoolLauncher::stopAll() {
    m_pool.stopAll();
}

void PoolLauncher::encoderLine(int job, const std::string&) {
    // The pool has put the line in the job's console already.
    const auto found = m_consoles.find(job);
    if (found != m_consoles.end())
        emit consoleChanged(job, found->second.lines);
}

void PoolLauncher::decoderFailed(int job, const std::vector<std::string>& reason) {
    m_consoles[job].decoderReason = reason;
}

// A decoder's failure is said in the decoder's words, any other failure in the encoder's
// last lines that are not blank (its warnings about amplification aside).
void PoolLauncher::encoderEnded(int job, std::uint32_t exitCode) {
    Console console = std::move(m_consoles[job]);
    m_consoles.erase(job);
    std::vector<std::string> reason = console.decoderReason;
    if (reason.empty())
        for (auto line = console.lines.rbegin();
             line != console.lines.rend() && reason.size() < ConversionSession::ReasonLines; ++line)
            if (line->find_first_not_of(" \t\r\b") != std::string::npos &&
                !IsAmplificationLine(*line))
                reason.insert(reason.begin(), *line);
    emit ended(job, exitCode, reason);
}
