#pragma once

#include <optional>
#include <string>

// The playing time of an audio file (WAV, AIFF, FLAC, Ogg, Opus, MP3, MP4, ASF, WavPack and
// the other kinds TagLib reads) from its own headers; of a raw AAC stream from its frames.
class AudioDuration {
public:
    // Seconds, or none when the file cannot be read as audio or holds none.
    static std::optional<double> seconds(const std::string& path);
};
