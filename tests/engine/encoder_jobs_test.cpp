/*
 * Runs the fake console child through EncoderJobs and checks what the listener and waitForAny
 * report. Each job's percentage comes from its own progress output, and progress and amplification
 * lines stay out of the ended job's lines. An abort request ends every waiting job with exit code
 * 1.
 */
#include "engine/encoder_jobs.h"
#include "util/hex_text.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Lines = std::vector<std::string>;
const std::string FakeChild = FAKE_CONSOLE_CHILD;

// On every runningChanged, records the largest number of jobs running at once and each file's
// latest percentage; jobs must be set before any start.
struct RecordingListener : EncoderJobs::Listener {
    EncoderJobs* jobs = nullptr;
    std::map<std::string, int> lastPercent; // per file name, as the display saw it
    std::size_t mostRunning = 0;
    bool abort = false;
    int idleCalls = 0;
    void runningChanged() override {
        const auto running = jobs->running();
        mostRunning = std::max(mostRunning, running.size());
        for (const auto& job : running)
            lastPercent[job.fileName] = job.percent;
    }
    void idle() override { ++idleCalls; }
    bool abortRequested() const override { return abort; }
};

TEST(EncoderJobs, EachFileKeepsItsOwnLinesAndPercentage) {
    RecordingListener listener;
    EncoderJobs jobs(listener);
    listener.jobs = &jobs;
    const std::string encoding = "Encoding a.wav\n   10/100 (10%)|\r   40/100 (40%)|\r";
    const std::string decoding = "Frame#   30/40   96 kbps\r\nAmplification of some bands\n";
    const int a = jobs.start(FakeChild, {"bytes", HexText(encoding)}, "a.wav", false);
    const int b = jobs.start(FakeChild, {"bytes", HexText(decoding)}, "b.mp3", true);
    EXPECT_EQ(jobs.count(), 2u);
    std::map<int, Lines> ended;
    for (int i = 0; i < 2; ++i) {
        EncoderJobs::Ended end = jobs.waitForAny();
        EXPECT_EQ(end.exitCode, 0u);
        ended[end.job] = end.lines;
    }
    EXPECT_EQ(listener.mostRunning, 2u);
    EXPECT_EQ(listener.lastPercent["a.wav"], 40);
    // 30 of 40 frames in the decoding output gives 75 percent.
    EXPECT_EQ(listener.lastPercent["b.mp3"], 75);
    // The carriage-return progress lines are left out; the trailing empty line is the final one.
    EXPECT_EQ(ended[a], (Lines{"Encoding a.wav", ""}));
    // The amplification notes never reach the log.
    EXPECT_EQ(ended[b], (Lines{"Frame#   30/40   96 kbps", ""}));
    EXPECT_EQ(jobs.count(), 0u);
}

TEST(EncoderJobs, AbortStopsEverySilentEncoderAtOnce) {
    RecordingListener listener;
    EncoderJobs jobs(listener);
    listener.jobs = &jobs;
    for (const char* name : {"1.wav", "2.wav"})
        jobs.start(FakeChild, {"ready"}, name, false);
    // Set only after both jobs start, so the abort is seen while waitForAny is waiting.
    listener.abort = true;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(jobs.waitForAny().exitCode, 1u);
    // waitForAny calls idle while it waits, which is where the abort request is seen.
    EXPECT_GE(listener.idleCalls, 1);
}

} // namespace
