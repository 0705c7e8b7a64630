#pragma once

#include "tagging/source_fields.h"

namespace TagLib::ASF {
class File;
}

// Reads the tags of an ASF file (WMA): Title, Author and Description, the attributes
// WM/AlbumTitle, WM/AlbumArtist, WM/Year, WM/Genre, WM/TrackNumber, WM/PartOfSet,
// WM/Composer, WM/Conductor, WM/SubTitle, WM/ContentGroupDescription, WM/Lyrics, the
// ReplayGain values (replaygain_track_gain and the like, in any letter case) and the
// MusicBrainz identifiers ("MusicBrainz/Track Id", ...), and the WM/Picture pictures.
// Texts are UTF-16; a lone surrogate in one is read as U+FFFD.
class AsfSourceFields {
public:
    static SourceFields read(TagLib::ASF::File& file);
};
