#include "app/batch_head_start.h"

#include "util/conversion_routines.h"

BatchHeadStart::BatchHeadStart(BatchConversion::Command command, ConsoleRunner::Started started,
                               std::uint64_t startTick)
    : m_command(std::move(command)), m_started(std::move(started)), m_startTick(startTick) {}

BatchHeadStart::~BatchHeadStart() {
    discard();
}

std::optional<ConsoleRunner::Started>
BatchHeadStart::take(const BatchConversion::Command& command) {
    if (!(command == m_command)) {
        discard();
        return std::nullopt;
    }
    std::optional<ConsoleRunner::Started> started = std::move(m_started);
    m_started.reset();
    return started;
}

void BatchHeadStart::discard() {
    if (!m_started)
        return;
    ChildProcess& child = *m_started->child;
    child.stop();
    child.waitForExit(ChildProcess::Clock::now() + ConsoleRunner::DefaultExitWait,
                      ConsoleRunner::IdleInterval, {});
    DeleteFileForced(m_command.output);
    m_started.reset();
}
