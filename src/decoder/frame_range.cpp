/*
 * Reads frame numbers given as text and cuts each decoded block down to its part inside the range,
 * moving a running position forward by the whole block each time.
 */
#include "frame_range.h"

#include <algorithm>
#include <limits>

std::optional<std::uint64_t> FrameRange::parseFrame(const char* text) {
    if (!text || !*text)
        return std::nullopt;
    constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char* at = text; *at; ++at) {
        if (*at < '0' || *at > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(*at - '0');
        // This rejects the number before it overflows, because value * 10 + digit fits only while
        // value is at most (max − digit) / 10.
        if (value > (Largest - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

FrameRange::Part FrameRange::take(std::size_t blockFrames) {
    const std::uint64_t blockStart = m_position;
    const std::uint64_t blockEnd = m_position + blockFrames;
    m_position = blockEnd;
    const std::uint64_t first = std::max(blockStart, m_start);
    const std::uint64_t last = std::min(blockEnd, m_end);
    // A block lying wholly outside the range gives an empty part. For the range [100, 250), a
    // block of 64 frames at 228 gives {0, 22}.
    if (first >= last)
        return {};
    return {static_cast<std::size_t>(first - blockStart), static_cast<std::size_t>(last - first)};
}
