/*
 * Checks the whole-number parser against signed 64-bit limits and both hex prefixes, checks the
 * bitrate test over a range around the valid values, and checks that blank trimming covers control
 * characters at both ends.
 */
#include "util/number_text.h"
#include "util/trim_blanks.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(NumberText, IsWholeNumber) {
    // Only spaces may lead the number, which is why a tab fails. Hex may start with "$" or "0x"
    // after an optional sign, and a value one past the signed 64-bit range fails in decimal and in
    // hex alike.
    const std::pair<const char*, bool> cases[] = {
        {"0", true},
        {"192", true},
        {"-100", true},
        {"+5", true},
        {"   42", true}, // leading blanks pass
        {"42 ", false},  // trailing ones do not
        {"$1F", true},
        {"0x1f", true},
        {"-0X10", true},
        {"9223372036854775807", true},
        {"-9223372036854775808", true},
        {"9223372036854775808", false},
        {"0x8000000000000000", false},
        {"", false},
        {"   ", false},
        {"-", false},
        {"+", false},
        {"$", false},
        {"0x", false},
        {"1.5", false},
        {"12abc", false},
        {"abc", false},
        {"1 2", false},
        {"\t5", false},
        {"$G", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsWholeNumber(text), expected) << '"' << text << '"';
}

TEST(NumberText, ParseWholeNumberValues) {
    // The sign comes before the hex prefix, so " -$1F" is minus 31.
    EXPECT_EQ(ParseWholeNumber(" -$1F"), -31);
    EXPECT_EQ(ParseWholeNumber("0x7fffffffffffffff"), INT64_MAX);
    EXPECT_EQ(ParseWholeNumber("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ParseWholeNumber("007"), 7);
}

TEST(NumberText, IsValidBitrateHoldsForLamesBitratesOnly) {
    const long valid[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    int count = 0;
    // Every value from -1 to 700 is tried, so no value outside the list may pass, and the count
    // pins that exactly the 14 listed values do.
    for (long bitrate = -1; bitrate <= 700; ++bitrate) {
        const bool expected =
            std::find(std::begin(valid), std::end(valid), bitrate) != std::end(valid);
        EXPECT_EQ(IsValidBitrate(bitrate), expected) << bitrate;
        count += IsValidBitrate(bitrate);
    }
    EXPECT_EQ(count, 14);
}

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(TrimBlanks(" \t\x01 a b \r\n\x1f"), "a b");
    // Bytes at or above 0x80 are not treated as blanks, so a multi-byte character at the ends
    // survives.
    EXPECT_EQ(TrimBlanks("\xc3\xa9"), "\xc3\xa9");
    EXPECT_EQ(TrimBlanks(" \n "), "");
    EXPECT_EQ(TrimBlanks(""), "");
}

} // namespace
