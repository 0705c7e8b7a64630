#pragma once

#include "tagging/tag_rec.h"

#include <optional>
#include <string>
#include <vector>

// Reads the tags of a FLAC or Ogg Vorbis source file (its kind taken from the extension)
// into a tag record, so they can be carried over into the MP3 made from it. TagLib is
// used here and nowhere else.
//
// The Vorbis comment fields go to the record's fields: TITLE, ARTIST, ALBUM, ALBUMARTIST
// (Band), SUBTITLE, COMPOSER, CONDUCTOR, GENRE, GROUPING (LargerCategory), the year of
// DATE, TRACKNUMBER/TRACKTOTAL, DISCNUMBER/DISCTOTAL (PartOfSet), COMMENT else
// DESCRIPTION, LYRICS else UNSYNCEDLYRICS, MUSICBRAINZ_TRACKID (the recording's UFID),
// and as TXXX texts every REPLAYGAIN_* and the other MUSICBRAINZ_* fields. A field given
// several times keeps all its values, joined by "; ". The front cover (a FLAC picture
// block, or an Ogg file's METADATA_BLOCK_PICTURE comment) fills the cover; without a
// front cover the first picture is taken. Texts are UTF-8: bytes of a field that are no
// part of valid UTF-8 are read as U+FFFD (VorbisComment).
class SourceTagReader {
public:
    // Nothing when the file cannot be read as a file of its kind (missing, damaged or of
    // another kind). A file without tags gives an empty record. When repairedFields is
    // given, it receives the keys of the fields that were not valid UTF-8 and were
    // repaired or left out (VorbisComment::repaired); empty when all were sound.
    static std::optional<TTagRec> Read(const std::string& path,
                                       std::vector<std::string>* repairedFields = nullptr);
};
