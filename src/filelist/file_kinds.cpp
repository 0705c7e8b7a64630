/*
 * Decides file kinds purely from extensions. Each test removes one leading dot, lowers ASCII
 * letters and looks the result up in a fixed list held in a function-local static, which is built
 * on first use. KindOf puts the extension ExtNoDot takes from a path through the same step, so its
 * result compares directly with these lists.
 */
#include "filelist/file_kinds.h"

#include "util/conversion_routines.h"

#include <algorithm>

namespace {

// Only A to Z are lowered, so "WAV" and ".Wav" both give "wav" while bytes of non-ASCII letters
// pass unchanged. Only one dot is removed: "..wav" gives ".wav", which matches no list.
std::string normalised(const std::string& ext) {
    std::string kind = !ext.empty() && ext.front() == '.' ? ext.substr(1) : ext;
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return kind;
}

// A linear search, which is enough because the longest list has 17 entries.
bool inList(const std::vector<std::string>& list, const std::string& ext) {
    return std::find(list.begin(), list.end(), normalised(ext)) != list.end();
}

} // namespace

const std::vector<std::string>& SupportedExtensions() {
    static const std::vector<std::string> list{"wav", "pcm", "aif", "aiff", "raw", "mp3",
                                               "mp2", "mp1", "mpg", "flac", "ogg", "opus",
                                               "m4a", "m4b", "aac", "wma",  "wv"};
    return list;
}

bool IsSupportedExt(const std::string& ext) {
    return inList(SupportedExtensions(), ext);
}

bool IsEncodableExt(const std::string& ext) {
    static const std::vector<std::string> list{"wav",  "pcm", "raw", "aif", "aiff", "flac", "ogg",
                                               "opus", "m4a", "m4b", "aac", "wma",  "wv"};
    return inList(list, ext);
}

bool IsDecoderInputExt(const std::string& ext) {
    static const std::vector<std::string> list{"m4a", "m4b", "aac", "wma", "wv"};
    return inList(list, ext);
}

bool IsTaggedSourceExt(const std::string& ext) {
    static const std::vector<std::string> list{"flac", "ogg", "opus", "m4a",
                                               "m4b",  "aac", "wma",  "wv"};
    return inList(list, ext);
}

bool IsMpegAudioExt(const std::string& ext) {
    static const std::vector<std::string> list{"mp3", "mp2", "mp1", "mpg"};
    return inList(list, ext);
}

std::string KindOf(const std::string& path) {
    return normalised(ExtNoDot(path));
}
