#include "tagging/adts_duration.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace {

const int SampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                           22050, 16000, 12000, 11025, 8000,  7350};
const int SamplesPerBlock = 1024;

using Header = std::array<unsigned char, 10>;

bool readHeader(std::ifstream& file, std::streamoff at, Header& header) {
    file.clear();
    file.seekg(at);
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    return file.gcount() >= 7;
}

// An ID3v2 tag: "ID3", version, flags (0x10: a footer of 10 bytes follows), and the
// size of what follows the header in 4 bytes of 7 bits each.
std::streamoff id3v2Size(const Header& header) {
    if (header[0] != 'I' || header[1] != 'D' || header[2] != '3')
        return 0;
    std::streamoff size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (header[i] & 0x7f);
    return 10 + size + ((header[5] & 0x10) ? 10 : 0);
}

// A frame header: 12 bits of sync, layer 0, the rate's index, the frame's length in
// bytes (13 bits, header included) and the number of raw data blocks less one.
struct Frame {
    int sampleRate = 0;
    std::streamoff length = 0;
    int blocks = 0;
};

std::optional<Frame> frameAt(const Header& header) {
    if (header[0] != 0xff || (header[1] & 0xf6) != 0xf0)
        return std::nullopt;
    const unsigned rateIndex = (header[2] >> 2) & 0x0f;
    Frame frame;
    frame.length = ((header[3] & 0x03) << 11) | (header[4] << 3) | (header[5] >> 5);
    frame.blocks = (header[6] & 0x03) + 1;
    if (rateIndex >= std::size(SampleRates) || frame.length < 7)
        return std::nullopt;
    frame.sampleRate = SampleRates[rateIndex];
    return frame;
}

} // namespace

std::optional<double> AdtsDuration::seconds(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    Header header{};
    if (!readHeader(file, 0, header))
        return std::nullopt;
    std::streamoff at = id3v2Size(header);
    int sampleRate = 0;
    std::int64_t samples = 0;
    while (readHeader(file, at, header)) {
        const std::optional<Frame> frame = frameAt(header);
        if (!frame)
            break;
        if (!sampleRate)
            sampleRate = frame->sampleRate;
        samples += std::int64_t{frame->blocks} * SamplesPerBlock;
        at += frame->length;
    }
    if (!sampleRate)
        return std::nullopt;
    return static_cast<double>(samples) / sampleRate;
}
