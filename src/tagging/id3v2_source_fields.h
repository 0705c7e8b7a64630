#pragma once

#include "tagging/source_fields.h"

namespace TagLib::ID3v2 {
class Tag;
}

// Reads an ID3v2 tag that a source other than an MP3 carries (an AAC stream's, as some
// taggers write one in front of it): its frames as TagLib names them in Vorbis comment
// terms (TIT2 TITLE, TPE2 ALBUMARTIST, TRCK TRACKNUMBER, TXXX by their descriptions,
// the MusicBrainz UFID MUSICBRAINZ_TRACKID, USLT LYRICS, ...; TIT1 GROUPING) and the
// APIC pictures. A UTF-16 text with a lone surrogate is read with U+FFFD; TagLib reads a
// UTF-8 text that is not valid as an empty one.
class Id3v2SourceFields {
public:
    static SourceFields read(const TagLib::ID3v2::Tag& tag);
};
