#include "tagging/audio_duration.h"

#include "filelist/file_kinds.h"

#include <audioproperties.h>
#include <fileref.h>

#include <array>
#include <cstdint>
#include <fstream>

namespace {

constexpr std::array<int, 13> AdtsSampleRates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                              22050, 16000, 12000, 11025, 8000,  7350};
constexpr int AdtsBlockSamples = 1024;

// An ID3v2 tag in front of the stream: its whole size, header included (0 when none).
std::streamoff id3Size(std::ifstream& file) {
    unsigned char head[10] = {};
    if (!file.read(reinterpret_cast<char*>(head), sizeof head) || head[0] != 'I' ||
        head[1] != 'D' || head[2] != '3')
        return 0;
    return 10 + ((head[6] & 0x7F) << 21 | (head[7] & 0x7F) << 14 | (head[8] & 0x7F) << 7 |
                 (head[9] & 0x7F));
}

// A raw AAC stream (ADTS) has no length in any header, and TagLib does not read it: its
// frames are counted, each header naming the frame's size, blocks and sample rate.
std::optional<double> adtsSeconds(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::streamoff at = id3Size(file);
    double seconds = 0;
    unsigned char head[7];
    for (;;) {
        file.clear();
        file.seekg(at);
        if (!file.read(reinterpret_cast<char*>(head), sizeof head))
            break;
        const int rateIndex = (head[2] >> 2) & 0x0F;
        const int frameBytes = (head[3] & 0x03) << 11 | head[4] << 3 | head[5] >> 5;
        if (head[0] != 0xFF || (head[1] & 0xF6) != 0xF0 ||
            rateIndex >= static_cast<int>(AdtsSampleRates.size()) || frameBytes < 7)
            break;
        const int blocks = (head[6] & 0x03) + 1;
        seconds += static_cast<double>(blocks * AdtsBlockSamples) / AdtsSampleRates[rateIndex];
        at += frameBytes;
    }
    if (seconds <= 0)
        return std::nullopt;
    return seconds;
}

} // namespace

std::optional<double> AudioDuration::seconds(const std::string& path) {
    if (KindOf(path) == "aac")
        return adtsSeconds(path);
    // Accurate reading: an MP3 without a frame-count header is measured, not guessed.
    const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Accurate);
    if (file.isNull() || !file.file()->isValid() || !file.audioProperties())
        return std::nullopt;
    // A file that holds no audio at all gives no length to go by.
    const int milliseconds = file.audioProperties()->lengthInMilliseconds();
    if (milliseconds <= 0)
        return std::nullopt;
    return milliseconds / 1000.0;
}
