#pragma once

#include "engine/encoder_command.h"
#include "engine/encoder_launcher.h"
#include "engine/encoder_pool.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The encoders of a session, run by an EncoderPool with the command each file gets. Each
// job's console is kept as a console window shows it; its end carries its last lines that
// are not blank, or a failed decoder's words.
class PoolLauncher : public EncoderLauncher, private EncoderPool::Listener {
    Q_OBJECT
public:
    using CommandFor =
        std::function<EncoderCommand(const ConversionFile& file, const std::string& partial)>;

    PoolLauncher(CommandFor commandFor, std::string decoderName = "decoder",
                 std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait,
                 QObject* parent = nullptr);

    Started start(const ConversionFile& file, const std::string& partialOutput) override;
    void stopAll() override;

protected:
    // Watches a job started elsewhere for file, which writes partialOutput.
    Started adopt(ConsoleRunner::Started started, const ConversionFile& file,
                  const std::string& partialOutput);

private:
    void number(int job);
    void watch(int job, const ConversionFile& file, const std::string& partialOutput);
    void encoderLine(int job, const std::string& line) override;
    void decoderFailed(int job, const std::vector<std::string>& reason) override;
    void encoderEnded(int job, std::uint32_t exitCode) override;

    struct Console {
        std::vector<std::string> lines;
        std::vector<std::string> decoderReason;
    };

    // The console of a job being started, before the pool has numbered it.
    static constexpr int Unnumbered = 0;

    CommandFor m_commandFor;
    std::string m_decoderName;
    EncoderPool m_pool;
    std::map<int, Console> m_consoles;
};
