#pragma once

#include <optional>
#include <string>

// The playing time of an audio file (WAV, AIFF, FLAC, Ogg, Opus, MP3, M4A, WMA, WavPack and
// the other kinds TagLib reads, and AAC streams), from its own headers.
class AudioDuration {
public:
    // Seconds, or none when the file cannot be read as audio or holds none.
    static std::optional<double> seconds(const std::string& path);

    struct Format {
        int sampleRate = 0;
        int channels = 0;
    };
    // The sample rate and channels of the audio, when the file can be read as audio.
    static std::optional<Format> format(const std::string& path);
    // The playing time of a new output of source. MPEG audio decoded without a WAV header
    // is bare 16-bit samples at the source's rate and channels: its length follows from
    // its size.
    static std::optional<double> outputSeconds(const std::string& output,
                                               const std::string& source);
};
