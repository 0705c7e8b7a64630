#pragma once

#include <string>

// The codec of an M4A test file; the other kinds have one each.
enum class SourceCodec { Aac, Alac };

// Makes an Opus, M4A, M4B, AAC, WMA or WavPack file (by the extension of path) from a
// WAV with Debian's own encoders: ffmpeg for the MPEG-4 and Windows Media kinds (AAC,
// or ALAC in an M4A), opusenc and wavpack for theirs. Fails the running test when a
// tool fails.
void writeEncodedSource(const std::string& wavPath, const std::string& path,
                        SourceCodec codec = SourceCodec::Aac);
