#pragma once

extern "C" {
#include <libavutil/rational.h>
}

#include <cstdint>

struct AVPacket;

// The length of a stream told by its packets alone, read without decoding them: the
// fields of a container that name a length can say anything, its packets are what the
// decoder gets.
class PacketCount {
public:
    explicit PacketCount(AVRational timeBase) : m_timeBase(timeBase) {}

    void add(const AVPacket& packet);
    // The frames the packets hold, at the codec's sample rate.
    std::uint64_t frames(int sampleRate) const;

private:
    AVRational m_timeBase;
    std::int64_t m_durations = 0;
    std::int64_t m_start = 0;
    std::int64_t m_end = 0;
    bool m_timed = false;
    std::int64_t m_skipped = 0;
    std::int64_t m_firstSkip = -1;
};
