#pragma once

#include "engine/encoder_pool.h"

#include <QEventLoop>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One encoder run on a pool of its own, watched on an event loop of the test's own until
// it ends, recording every line the pool hands on.
class EncoderRun : public EncoderPool::Listener {
public:
    explicit EncoderRun(std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait,
                        std::chrono::milliseconds readPause = EncoderPool::DefaultReadPause);

    void encoderLine(int job, const std::string& line) override;
    void decoderFailed(int job, const std::vector<std::string>& reason) override;
    void encoderEnded(int job, std::uint32_t code) override;
    // Starts the program (fed by the decoder when one is set) and returns its exit code
    // once it has ended; raises what the pool raises when it cannot start.
    std::uint32_t run(const std::string& program, const std::vector<std::string>& arguments,
                      std::vector<std::string>* list = nullptr,
                      std::optional<int> niceValue = std::nullopt);

    EncoderPool pool;
    int job = 0;
    int processId = 0;
    std::vector<std::string> lines;
    std::vector<int> jobs;
    std::optional<std::uint32_t> exitCode;
    std::optional<ConsoleRunner::Decoder> decoder;
    // What the pool said of a failed decoder.
    std::vector<std::string> decoderReason;
    // Called with each line, and right after the start.
    std::function<void(int, const std::string&)> onLine;
    std::function<void()> onStarted;

private:
    QEventLoop m_loop;
};
