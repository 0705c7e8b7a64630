/*
 * Helpers shared by the per-kind readers. add and addText store values under upper-cased keys and
 * drop empty values, and addText also lists the names of repaired values. musicBrainzKey and
 * imageMimeType are pure lookups.
 */
#include "tagging/source_fields.h"

#include <algorithm>

namespace {

std::string upperCased(std::string text) {
    // Only ASCII a-z changes; every other byte, including those of UTF-8 sequences, passes through
    // unchanged.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    return text;
}

bool startsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

} // namespace

void SourceFields::add(const std::string& key, const std::string& value) {
    if (!value.empty())
        fields[upperCased(key)].push_back(value);
}

void SourceFields::addText(const std::string& key, const TagText& value,
                           const std::string& nameInFile) {
    add(key, value.text);
    if (value.repaired)
        repaired.push_back(nameInFile);
}

std::string SourceFields::musicBrainzKey(const std::string& name) {
    const std::string prefix = "MUSICBRAINZ";
    const std::string upper = upperCased(name);
    // For example, "MusicBrainz/Album Artist Id" upper-cases to "MUSICBRAINZ/ALBUM ARTIST ID". The
    // '/' after the prefix passes, and dropping the spaces gives MUSICBRAINZ_ALBUMARTISTID. A name
    // that is "MusicBrainz" alone or has one more character gives empty.
    if (!startsWith(upper, prefix) || upper.size() <= prefix.size() + 1 ||
        (upper[prefix.size()] != ' ' && upper[prefix.size()] != '/'))
        return {};
    std::string key = prefix + "_";
    for (std::size_t i = prefix.size() + 1; i < upper.size(); ++i)
        if (upper[i] != ' ')
            key += upper[i];
    return key;
}

std::string SourceFields::imageMimeType(const std::string& data) {
    const std::pair<const char*, const char*> signatures[] = {
        {"\xff\xd8\xff", "image/jpeg"},
        {"\x89PNG", "image/png"},
        {"GIF8", "image/gif"},
        {"BM", "image/bmp"},
    };
    for (const auto& [signature, mimeType] : signatures)
        if (startsWith(data, signature))
            return mimeType;
    return {};
}
