/*
 * Turns frame counts into the minutes-and-seconds text of the message for a cut-short file, with
 * seconds truncated rather than rounded.
 */
#include "decode_error.h"

DecodeError DecodeError::incomplete(std::uint64_t frames, std::uint64_t named, int sampleRate) {
    return DecodeError("the audio ends at " + minutes(frames, sampleRate) + " of " +
                       minutes(named, sampleRate) + ": the file is incomplete");
}

std::string DecodeError::minutes(std::uint64_t frames, int sampleRate) {
    // At 44100 Hz, 8246700 frames give 187 seconds, shown as "3:07".
    const std::uint64_t seconds = frames / static_cast<std::uint64_t>(sampleRate);
    const std::uint64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}
