#pragma once

#include <map>
#include <string>
#include <vector>

// The fields of a Vorbis comment block, as FLAC files and Ogg Vorbis streams store them:
// a vendor text, the number of entries, and the entries "KEY=value", each text led by
// its length (4 bytes, least significant first). Values are UTF-8 by the format, but
// some taggers write other encodings; their bytes that are no part of valid UTF-8 are
// read as U+FFFD, so the readable rest of a field is kept.
class VorbisComment {
public:
    // Keys upper-cased (they compare without letter case), each with its values in the
    // order of the block, as UTF-8.
    using Fields = std::map<std::string, std::vector<std::string>>;

    Fields fields;
    // The keys of the entries whose value had to be repaired, and of the entries left out
    // because their key is not a valid one (no "=", or bytes other than printable ASCII);
    // in the order of the block, as UTF-8.
    std::vector<std::string> repaired;

    // Reads the block; a block cut short gives the entries before the cut.
    static VorbisComment parse(const std::string& block);
};
