/*
 * Checks the progress rules against tables of inputs and results. FileProgressFromLine reads a
 * file's percentage from one console line of the encoder, from the first "(N%)" or, only while
 * decoding, from a "Frame# n/total " counter. TotalProgress turns file number, file count and that
 * percentage into the whole run's share, RemoveAmplificationLines filters kept output, and
 * RefreshLogAt sets how often the log is redrawn.
 */
#include "engine/progress_rules.h"

#include <gtest/gtest.h>

namespace {

// decoding allows the frame counter form; an empty expected value means the line carries no
// progress.
struct LineCase {
    const char* name;
    std::string line;
    bool decoding;
    std::optional<int> expected;
};

// Traced: decoding "Frame#  1234/5678  128 kbps" gives 123400 / 5678 = 21.7, cut to 21, as 58/116
// gives 50 and 2/116 gives 1. Results are held to 0..100, a total of zero or less reads as 100,
// and a number too large for 64 bits gives no value.
TEST(ProgressRules, FileProgressFromLine) {
    // The captured decode lines end in backspaces, which must not keep the counter from being
    // read.
    const std::string backspaces(8, '\b');
    const LineCase cases[] = {
        {"percent in first parenthesis", "  abc (22%) def", false, 22},
        {"blanks around the number", "(  7 %)", false, 7},
        {"parenthesis without percent",
         "Encoding as 44.1 kHz j-stereo MPEG-1 Layer III (11x) 128 kbps qval=3", false,
         std::nullopt},
        {"not a whole number", "(2.5%)", false, std::nullopt},
        {"words before percent", "(about 5%)", false, std::nullopt},
        {"no parenthesis", "Writing LAME Tag...done", false, std::nullopt},
        {"empty line", "", false, std::nullopt},
        {"frame counter while decoding", "Frame#  1234/5678  128 kbps", true, 21},
        {"frame counter while encoding", "Frame#  1234/5678  128 kbps", false, std::nullopt},
        {"frame counter without a blank after it", "Frame#  1234/5678", true, std::nullopt},
        {"total zero", "Frame# 5/0 x", true, 100},
        {"total negative", "Frame# 5/-3 x", true, 100},
        {"frame not a number", "Frame# a/10 x", true, std::nullopt},
        {"no slash", "Frame# 10 x", true, std::nullopt},
        {"over a hundred is kept at 100", "(150%)", false, 100},
        {"negative is kept at 0", "(-4%)", false, 0},
        {"huge frame number", "Frame# 9223372036854775807/1 x", true, 100},
        {"number beyond 64 bits", "(99999999999999999999%)", false, std::nullopt},
        // Captured from lame 3.100 on Debian 12 (console output through a pipe).
        {"lame banner", "LAME 3.100 64bits (http://lame.sf.net)", false, std::nullopt},
        {"lame header",
         "    Frame          |  CPU time/estim | REAL time/estim | play/CPU |    ETA ", false,
         std::nullopt},
        {"lame first progress",
         "     0/       (  0%)|    0:00/     :  |    0:00/     :  |         x|     :  ", false, 0},
        {"lame progress",
         "   100/116    ( 86%)|    0:00/    0:00|    0:00/    0:00|   164.94x|    0:00 ", false,
         86},
        {"lame last progress",
         "   116/116    (100%)|    0:00/    0:00|    0:00/    0:00|   163.05x|    0:00 ", false,
         100},
        {"lame decode input", "input:  s.mp3  (44.1 kHz, 2 channels, MPEG-1 Layer III)", true,
         std::nullopt},
        {"lame decode skipping", "skipping initial 1105 samples (encoder+decoder delay)", true,
         std::nullopt},
        {"lame decode progress",
         "Frame#    58/116    128 kbps  MS                    " + backspaces, true, 50},
        {"lame decode progress",
         "Frame#     2/116    128 kbps  L  R                  " + backspaces, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileProgressFromLine(c.line, c.decoding), c.expected) << c.name;
}

// The expected values fit this sum: earlier files count (file - 1) * 100 / count, and the current
// file adds its percent of the whole share 100 / count. For 2 of 3 at 50%: 100 / 3 = 33, plus half
// of 33 = 16, gives 49; with 101 files the share is 0, so 5 of 101 gives 400 / 101 = 3 at any
// percent.
TEST(ProgressRules, TotalProgress) {
    const struct {
        int file, count, percent;
        std::optional<int> expected;
    } cases[] = {
        {3, 3, 100, 99}, // 66 + 33; the end of the run sets 100
        {1, 3, 0, 0},
        {2, 3, 50, 49},
        {1, 1, 100, 100},
        {1, 2, 100, 50},
        {5, 101, 100, 3},         // more than 100 files: moves only when a file starts
        {1, 0, 50, std::nullopt}, // batch runs have no total
    };
    for (const auto& c : cases)
        EXPECT_EQ(TotalProgress(c.file, c.count, c.percent), c.expected)
            << c.file << "/" << c.count << " at " << c.percent;
}

// A line is dropped when it holds the phrase anywhere, with text before or after it; the others
// keep their order.
TEST(ProgressRules, AmplificationLinesAreRemoved) {
    std::vector<std::string> lines = {"a", "WARNING: Amplification of some bands", "b",
                                      "Amplification of some bands x", "c"};
    RemoveAmplificationLines(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

// Without the second flag the log is redrawn at every event; with it only at multiples of 96, here
// 96, 192, 288 and 384.
TEST(ProgressRules, LogRefreshRhythm) {
    for (int event = 1; event <= 400; ++event) {
        EXPECT_TRUE(RefreshLogAt(event, false));
        EXPECT_EQ(RefreshLogAt(event, true), event % 96 == 0) << event;
    }
}

} // namespace
