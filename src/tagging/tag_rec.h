#pragma once

#include <string>
#include <utility>
#include <vector>

// The tag texts applied to each encoded file, as typed (UTF-8, not trimmed). An empty
// field means the file gets no frame of that kind.
struct TTagRec {
    std::string Artist;          // TPE1
    std::string Album;           // TALB
    std::string Title;           // TIT2, after the file-name placeholder is substituted
    std::string Subtitle;        // TIT3
    std::string Band;            // TPE2
    std::string Composer;        // TCOM
    std::string Conductor;       // TPE3
    std::string Genre;           // TCON, as text
    std::string LargerCategory;  // TIT1
    std::string TrackNo;         // TRCK, with TrackCount
    std::string TrackCount;      //
    std::string PartOfSet;       // TPOS, with PartOfSetCount
    std::string PartOfSetCount;  //
    std::string Year;            // TYER
    std::string Comment;         // COMM, lines joined by CR LF
    std::string EncodedBy;       // TENC, set by TagWriter::AddTag
    std::string EncoderSettings; // TSSE, set by TagWriter::AddTag
    std::string CoverMimeType;   // APIC front cover, with CoverData
    std::string CoverData;       // the picture's bytes; empty: the file's pictures stay
    // What a source file brings besides the page's fields:
    std::string Lyrics;             // USLT, unsynchronised lyrics
    std::string MusicBrainzTrackId; // UFID owned by MusicBrainz
    // TXXX frames, description and text (ReplayGain values, MusicBrainz identifiers).
    std::vector<std::pair<std::string, std::string>> UserTexts;
};
