#pragma once

#include <optional>
#include <string>

// The playing time of an audio file (WAV, AIFF, FLAC, Ogg, Opus, MP3, M4A, WMA, WavPack and
// the other kinds TagLib reads, and AAC streams), from its own headers.
class AudioDuration {
public:
    // Seconds, or none when the file cannot be read as audio or holds none.
    static std::optional<double> seconds(const std::string& path);
};
