#include "app/batch_head_start.h"

#include "engine/partial_output.h"

BatchHeadStart::BatchHeadStart(EncoderCommand command, std::string partialOutput,
                               ConsoleRunner::Started started, std::uint64_t startTick)
    : m_command(std::move(command)), m_partialOutput(std::move(partialOutput)),
      m_started(std::move(started)), m_startTick(startTick) {}

BatchHeadStart::~BatchHeadStart() {
    discard();
}

std::optional<ConsoleRunner::Started> BatchHeadStart::take(const EncoderCommand& command) {
    std::optional<ConsoleRunner::Started> started = std::move(m_started);
    m_started.reset();
    // An encoder of another command is killed and reaped as it goes.
    if (!(command == m_command))
        started.reset();
    return started;
}

void BatchHeadStart::discard() {
    if (!m_started)
        return;
    // The child is killed and reaped as it goes.
    m_started.reset();
    PartialOutput::discard(m_partialOutput);
    m_partialOutput.clear();
}
