#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Reads a whole text as a signed 64-bit integer: optional leading blanks, an optional
// "+" or "-", then decimal digits, or hexadecimal digits after a "$" or "0x" prefix, and
// nothing after them. Empty texts, fractions, trailing characters and numbers that do not
// fit give no value.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text);

// True when ParseWholeNumber gives a value.
bool IsWholeNumber(const std::string& text);

// True exactly for the bitrates LAME accepts as a CBR preset: 32, 40, 48, 56, 64, 80,
// 96, 112, 128, 160, 192, 224, 256 and 320 kbit/s.
bool IsValidBitrate(long bitrate);
