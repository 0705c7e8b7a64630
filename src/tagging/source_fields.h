#pragma once

#include "tagging/tag_text.h"
#include "tagging/vorbis_comment.h"

#include <string>
#include <vector>

// What the tags of a source file hold, whatever its kind, in the shape of a Vorbis
// comment: each kind's own names are read as the Vorbis comment names (TITLE,
// ALBUMARTIST, TRACKNUMBER, REPLAYGAIN_TRACK_GAIN, MUSICBRAINZ_TRACKID, ...), so one
// mapping takes every kind into the MP3 tag.
class SourceFields {
public:
    struct Picture {
        std::string mimeType;
        std::string data;
        bool frontCover = false;
    };

    VorbisComment::Fields fields; // upper-case keys, UTF-8 values
    // The names (as the file writes them) of the fields that were not valid text.
    std::vector<std::string> repaired;
    std::vector<Picture> pictures; // in the order of the file

    // Adds a value under a key, upper-cased; an empty value adds nothing.
    void add(const std::string& key, const std::string& value);
    // Adds a value read as text, naming the field when it had to be repaired.
    void addText(const std::string& key, const TagText& value, const std::string& nameInFile);
    // The Vorbis comment name of a MusicBrainz identifier as MP4 and ASF files name it,
    // "MusicBrainz Album Artist Id" or "MusicBrainz/Album Artist Id" giving
    // MUSICBRAINZ_ALBUMARTISTID; empty for a name that is no MusicBrainz identifier.
    static std::string musicBrainzKey(const std::string& name);
    // The type of a picture by its first bytes (JPEG, PNG, GIF, BMP); empty when unknown.
    static std::string imageMimeType(const std::string& data);
};
