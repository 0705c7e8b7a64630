#pragma once

#include <string>
#include <utility>
#include <vector>

// What a test source file carries: tag fields under the names its kind gives them (a key
// may repeat; a value is written as its bytes, UTF-8 or not, where the kind allows it)
// and, when coverData is not empty, one picture.
//
// FLAC, Ogg Vorbis, Opus: Vorbis comment names, values as bytes. The other kinds take
// UTF-8 values. M4A, M4B: item names ("©nam", "trkn" and "disk" as "3/12", freeform
// items as "----:com.apple.iTunes:NAME"). WMA: attribute names ("Title", "Author",
// "Description", "WM/AlbumTitle", ...; a WM/TrackNumber of digits alone as a number, as
// Windows Media Player writes it). WavPack: APE item names. AAC: ID3v2 frames
// ("TIT2", "TXXX:description", "UFID:owner", "USLT", "COMM"), or items of an APE tag after
// the stream as "APE:name".
struct SourceFileTags {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string coverMimeType = "image/png";
    std::string coverData;
    int coverType = 3;     // front cover
    bool lossless = false; // M4A: ALAC in place of AAC
};

// Makes a source file of the kind its extension names from a WAV with the real encoders
// ("flac", "oggenc", "opusenc", "wavpack", and Debian's "ffmpeg" for AAC, ALAC and WMA)
// and writes the tags through python3-mutagen, independent of the program's own tag
// reading (no tag at all when there is neither a field nor a cover). Fails the running
// test when a tool fails.
void writeSourceFile(const std::string& wavPath, const std::string& path,
                     const SourceFileTags& tags);
