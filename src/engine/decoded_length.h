#pragma once

#include <optional>
#include <string>

// The playing time of the audio a source really holds, counted by the decoder program
// ("brevlin-decode --count"), which decodes it whole. A source's header may name less than
// it holds (a chained Ogg file, a length field written wrong), and the encoder, which
// trusts the header, then stops early: before a source is deleted, its output is compared
// with this count, not with the header. The decoding takes a while for long sources; it is
// done only for sources about to be deleted.
class DecodedLength {
public:
    // Seconds, or none when the decoder cannot be run or cannot decode the file whole.
    static std::optional<double> seconds(const std::string& decoderPath, const std::string& input);
    // The seconds of the decoder's answer "<frames> <rate>", or none.
    static std::optional<double> parse(const std::string& answer);
};
