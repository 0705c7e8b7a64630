#include "packet_count.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>

void PacketCount::add(const AVPacket& packet) {
    // Packets before the start an edit list names are read but give no audio.
    if (packet.flags & AV_PKT_FLAG_DISCARD)
        return;
    if (packet.duration > 0)
        m_durations += packet.duration;
    if (packet.pts != AV_NOPTS_VALUE) {
        m_start = m_timed ? std::min(m_start, packet.pts) : packet.pts;
        m_end = std::max(m_timed ? m_end : packet.pts,
                         packet.pts + std::max<std::int64_t>(packet.duration, 0));
        m_timed = true;
    }
    // The codec's start-up frames that the container says to drop (the encoder's delay):
    // the decoding leaves them out, so they are no part of the length.
    std::size_t size = 0;
    const std::uint8_t* skip = av_packet_get_side_data(&packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    const std::int64_t skipped = skip && size >= 4 ? AV_RL32(skip) : 0;
    m_skipped += skipped;
    if (m_firstSkip < 0)
        m_firstSkip = skipped;
}

// A container that times its packets in coarse units (ASF: milliseconds) rounds each
// duration down, so that their sum falls short, while its timestamps keep true: the span
// of the timestamps counts where it says more. A chained Ogg file starts its timestamps
// again with each link: there the sum of the durations says more.
std::uint64_t PacketCount::frames(int sampleRate) const {
    const AVRational frameTime{1, sampleRate};
    const std::int64_t summed = av_rescale_q(m_durations, m_timeBase, frameTime) - m_skipped;
    const std::int64_t spanned = m_timed ? av_rescale_q(m_end - m_start, m_timeBase, frameTime) -
                                               std::max<std::int64_t>(m_firstSkip, 0)
                                         : 0;
    return static_cast<std::uint64_t>(std::max<std::int64_t>({summed, spanned, 0}));
}
