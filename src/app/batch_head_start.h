#pragma once

#include "engine/console_runner.h"
#include "engine/encoder_command.h"

#include <cstdint>
#include <optional>
#include <string>

// The encoder of a batch run, started before the windows are built so that building them
// overlaps the encode. It writes a partial output, and its console output waits in the
// pipe until the run takes it over. The run's file is written to that partial output,
// by this encoder when it runs the very command the run would start, else by the run's
// own. An encoder the run never reaches is stopped and its partial output removed: it
// never writes a file the run does not stand for.
class BatchHeadStart {
public:
    BatchHeadStart(EncoderCommand command, std::string partialOutput,
                   ConsoleRunner::Started started, std::uint64_t startTick);
    ~BatchHeadStart();
    BatchHeadStart(const BatchHeadStart&) = delete;
    BatchHeadStart& operator=(const BatchHeadStart&) = delete;

    // The started encoder when it runs exactly `command`, which the caller then owns.
    // Otherwise the encoder is stopped before this returns. Either way the partial output
    // is the caller's from then on.
    std::optional<ConsoleRunner::Started> take(const EncoderCommand& command);
    // The file the early encoder writes; empty once discarded.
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
