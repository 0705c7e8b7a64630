#pragma once

#include "engine/console_runner.h"

#include <optional>
#include <string>
#include <vector>

// One encoder run as it is started: the program, its whole arguments, its priority, and
// the decoder whose output it reads where the encoder cannot open the input itself.
struct EncoderCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::optional<int> niceValue; // none: this process's level
    std::optional<ConsoleRunner::Decoder> decoder;

    bool operator==(const EncoderCommand& other) const {
        const bool sameDecoder = decoder.has_value() == other.decoder.has_value() &&
                                 (!decoder || (decoder->program == other.decoder->program &&
                                               decoder->arguments == other.decoder->arguments));
        return program == other.program && arguments == other.arguments &&
               niceValue == other.niceValue && sameDecoder;
    }
};
