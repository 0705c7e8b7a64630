#pragma once

#include <string>
#include <utility>
#include <vector>

// What a FLAC or Ogg Vorbis test file carries: Vorbis comment fields (a key may repeat;
// a value is written as its bytes, UTF-8 or not) and, when coverData is not empty, one
// picture.
struct SourceFileTags {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string coverMimeType = "image/png";
    std::string coverData;
    int coverType = 3; // front cover
};

// Makes a FLAC or Ogg Vorbis file (by the extension of path) from a WAV with the real
// encoders ("flac", "oggenc") and writes the tags through python3-mutagen, independent
// of the program's own tag reading. Fails the running test when a tool fails.
void writeSourceFile(const std::string& wavPath, const std::string& path,
                     const SourceFileTags& tags);
