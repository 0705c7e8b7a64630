#pragma once

#include <stdexcept>

// Why the decoder cannot give the audio of its input, in words for the user's error log.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
