#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// Tags as an independent reader (python3-mutagen) sees them.
struct ReadTags {
    std::map<std::string, std::string> v2; // frame id -> text (first frame of that id)
    std::map<std::string, int> v2Count;    // frame id -> number of frames
    std::map<std::string, int> v2Encoding; // frame id -> 0 Latin-1, 1 UTF-16, ...
    std::map<std::string, std::string> v1; // ID3v1 fields as v2 frame ids
    bool hasV1 = false;
    int v1GenreByte = -1;
    // Every frame as a player that also reads the ID3v1 tag sees it, by mutagen's key
    // ("COMM::eng", "TXXX:REPLAYGAIN_TRACK_GAIN", "UFID:http://musicbrainz.org") -> text
    // (a UFID's data).
    std::map<std::string, std::string> merged;
    // The first APIC frame (its count is v2Count["APIC"]); type -1 when there is none.
    std::string coverMimeType;
    int coverType = -1;
    std::string coverData;
};
ReadTags readTagsWithMutagen(const std::string& path);

// The text of the first frame of that id as id3lib reads it (single-byte text frames).
std::optional<std::string> readTextWithId3lib(const std::string& path, int frameId);

// Makes an MP3 file with the real encoder from a short sine tone (or re-encodes an MP3),
// with further encoder options before the file names.
void encodeMp3(const std::string& wavPath, const std::string& mp3Path,
               const std::vector<std::string>& options = {});
