#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The frames of a cut, [start, end) at the source's own rate, taken from the decoded
// blocks as they pass, the first block starting at the start: the cut is done once the
// end is reached, so the decoding can stop there.
class FrameRange {
public:
    FrameRange(std::uint64_t start, std::uint64_t end)
        : m_start(start), m_end(end), m_position(start) {}

    // Reads a frame number of decimal digits alone; none for anything else (a sign, a
    // blank, a number too large).
    static std::optional<std::uint64_t> parseFrame(const char* text);

    std::uint64_t frames() const { return m_end - m_start; }
    // The part of a block of frames (following the blocks before it) that lies in the
    // range: its first frame and its count.
    struct Part {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    Part take(std::size_t blockFrames);
    bool done() const { return m_position >= m_end; }

private:
    std::uint64_t m_start;
    std::uint64_t m_end;
    std::uint64_t m_position;
};
