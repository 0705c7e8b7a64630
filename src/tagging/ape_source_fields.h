#pragma once

#include "tagging/source_fields.h"

namespace TagLib {
class File;
}

// Reads the APE tag at the end of a file (WavPack files carry one; some AAC streams too),
// before an ID3v1 tag when there is one. Its item names are mostly the Vorbis comment
// names; Track, Disc, Year and "Album Artist" are read as TRACKNUMBER, DISCNUMBER, DATE
// and ALBUMARTIST. The binary items "Cover Art (...)" (a file name, a zero byte, the
// picture) give the pictures, "Cover Art (Front)" the front cover. The items are read
// from their own bytes: TagLib reads a text that is not valid UTF-8, as older taggers
// wrote them, as an empty text, and such a text keeps its readable rest here.
class ApeSourceFields {
public:
    // Empty when the file has no APE tag.
    static SourceFields read(TagLib::File& file);
};
