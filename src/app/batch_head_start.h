#pragma once

#include "engine/console_runner.h"
#include "engine/encoder_command.h"

#include <cstdint>
#include <optional>
#include <string>

// The encoder of a batch run, started before the windows are built so that building them
// overlaps the encode. It writes a partial output, and its console output waits in the
// pipe until the run takes it over. An encoder nobody takes over is stopped and its
// partial output removed: it never writes a file the run does not stand for.
class BatchHeadStart {
public:
    BatchHeadStart(EncoderCommand command, std::string partialOutput,
                   ConsoleRunner::Started started, std::uint64_t startTick);
    ~BatchHeadStart();
    BatchHeadStart(const BatchHeadStart&) = delete;
    BatchHeadStart& operator=(const BatchHeadStart&) = delete;

    // The started encoder when it runs exactly `command`, which the caller then owns.
    // Otherwise the encoder is stopped and its output removed before this returns.
    std::optional<ConsoleRunner::Started> take(const EncoderCommand& command);
    // The file the early encoder writes.
    const std::string& partialOutput() const { return m_partialOutput; }
    // When the encoder started, in the run's milliseconds.
    std::uint64_t startTick() const { return m_startTick; }
    // Stops an encoder not taken over yet and removes its output.
    void discard();

private:
    EncoderCommand m_command;
    std::string m_partialOutput;
    std::optional<ConsoleRunner::Started> m_started;
    std::uint64_t m_startTick;
};
