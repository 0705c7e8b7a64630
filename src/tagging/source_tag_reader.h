#pragma once

#include "tagging/tag_rec.h"

#include <optional>
#include <string>
#include <vector>

// Reads the tags of a source file (its kind taken from the extension) into a tag record,
// so they can be carried over into the MP3 made from it: the Vorbis comment of a FLAC, Ogg
// Vorbis or Opus file, the metadata items of an MP4 file (M4A, M4B), the attributes of a
// WMA file, the APE tag of a WavPack file, and the ID3v2 or APE tag an AAC stream may
// carry. TagLib is used here and in the readers of each kind's tags (SourceFields).
//
// Each kind's names are read as the Vorbis comment names, which go to the record's
// fields: TITLE, ARTIST, ALBUM, ALBUMARTIST (Band), SUBTITLE, COMPOSER, CONDUCTOR, GENRE,
// GROUPING (LargerCategory), the year of DATE, TRACKNUMBER/TRACKTOTAL,
// DISCNUMBER/DISCTOTAL (PartOfSet), COMMENT else DESCRIPTION, LYRICS else UNSYNCEDLYRICS,
// MUSICBRAINZ_TRACKID (the recording's UFID), and as TXXX texts every REPLAYGAIN_* and
// the other MUSICBRAINZ_* fields. A field given several times keeps all its values,
// joined by "; ". The front cover (a FLAC picture block, a METADATA_BLOCK_PICTURE
// comment, an MP4 covr item, a WM/Picture, an APE "Cover Art (Front)", an APIC frame)
// fills the cover; without a front cover the first picture is taken. Texts that are not
// valid in their encoding keep their readable rest, the rest read as U+FFFD (TagText).
class SourceTagReader {
public:
    // Nothing when the file cannot be read as a file of its kind (missing, damaged or of
    // another kind). A file without tags gives an empty record. When repairedFields is
    // given, it receives the keys of the fields that were not valid UTF-8 and were
    // repaired or left out (VorbisComment::repaired); empty when all were sound.
    static std::optional<TTagRec> Read(const std::string& path,
                                       std::vector<std::string>* repairedFields = nullptr);
};
