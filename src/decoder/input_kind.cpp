/*
 * Matches the extension of a path, compared without case, against a fixed table that gives each
 * kind a name with its article and FFmpeg's list of demuxers for it. It also checks a demuxer's
 * name against that list. A path with no extension, or with one not in the table, is refused with
 * DecodeError. The kind's name is used in the refusal of content that turns out to be of another
 * kind.
 */
#include "input_kind.h"

#include "decode_error.h"

extern "C" {
#include <libavutil/avstring.h>
}

#include <algorithm>
#include <iterator>

namespace {

// FFmpeg names its MP4 demuxer after every kind it reads.
constexpr const char* Mp4 = "mov,mp4,m4a,3gp,3g2,mj2";

// extension is lowercase and has no dot. name carries its article for mismatch(). demuxers is the
// comma-separated list given to av_match_list.
struct Entry {
    const char* extension;
    const char* name;
    const char* demuxers;
};

// None of these demuxers opens a further file (as the playlist and concatenation
// demuxers do); the MP4 one would follow data references only when asked to.
constexpr Entry Kinds[] = {
    {"m4a", "an M4A", Mp4},      {"m4b", "an M4B", Mp4},         {"wma", "a WMA", "asf"},
    {"wv", "a WavPack", "wv"},   {"aac", "an AAC", "aac"},       {"ape", "an APE", "ape"},
    {"tta", "a TTA", "tta"},     {"ogg", "an Ogg", "ogg"},       {"opus", "an Opus", "ogg"},
    {"flac", "a FLAC", "flac"},  {"wav", "a WAV", "wav"},        {"aif", "an AIFF", "aiff"},
    {"aiff", "an AIFF", "aiff"}, {"mp3", "an MP3", "mp3"},       {"mp2", "an MP2", "mp3"},
    {"mp1", "an MP1", "mp3"},    {"mpg", "an MPEG", "mp3,mpeg"},
};

std::string extensionOf(const std::string& path) {
    // Searching for a dot or a slash keeps a dot in a directory name from counting. So "a.b/track"
    // has no extension, and "track." gives an empty one that matches no entry.
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.')
        return {};
    std::string extension = path.substr(dot + 1);
    // Only ASCII letters are lowered, so the result never depends on the locale.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return extension;
}

} // namespace

InputKind InputKind::of(const std::string& path) {
    const std::string extension = extensionOf(path);
    const auto found = std::find_if(std::begin(Kinds), std::end(Kinds), [&](const Entry& entry) {
        return extension == entry.extension;
    });
    if (found == std::end(Kinds))
        throw DecodeError("not a kind of file the decoder reads");
    return InputKind(found->name, found->demuxers);
}

bool InputKind::accepts(const char* demuxer) const {
    return av_match_list(demuxer, m_demuxers, ',') > 0;
}

std::string InputKind::mismatch() const {
    return std::string("not ") + m_name + " file";
}
