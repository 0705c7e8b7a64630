#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// Why the decoder cannot give the audio of its input, in words for the user's error log.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The audio ended well before the length the file names: it was cut short.
    static DecodeError incomplete(std::uint64_t frames, std::uint64_t named, int sampleRate);
    // A position in the audio as the user reads it ("3:07").
    static std::string minutes(std::uint64_t frames, int sampleRate);
};
