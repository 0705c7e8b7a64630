#pragma once

#include "tagging/source_fields.h"

namespace TagLib::MP4 {
class File;
}

// Reads the iTunes-style metadata list of an MP4 file (M4A, M4B: moov/udta/meta/ilst):
// ©nam, ©ART, aART, ©alb, ©day, ©gen, ©wrt, ©cmt, ©lyr, ©grp,
// trkn and disk (number and count), the covr pictures, and the freeform items of
// "com.apple.iTunes" (ReplayGain values, MusicBrainz identifiers and the like) by their
// names. The items are read from their own bytes: TagLib reads an item that is not valid
// UTF-8 as an empty text, and such an item keeps its readable rest here.
class Mp4SourceFields {
public:
    static SourceFields read(TagLib::MP4::File& file);
};
