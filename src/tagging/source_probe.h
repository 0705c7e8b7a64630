#pragma once

#include <string>

// Whether a source is what its name says. The encoder reads any file it does not
// recognise as raw samples: random bytes named ".flac" become full-scale noise, "converted"
// with success. So a source of a kind with a header of its own is opened as that kind
// before it is handed on, and one that is not refused.
class SourceProbe {
public:
    // The kind's name ("FLAC") when the file at path, of a kind the encoder reads itself
    // (WAV, AIFF, FLAC, Ogg Vorbis, Opus), is not a file of that kind; "" when it is, when
    // its kind has no header to check (raw samples, MPEG audio, which the encoder checks
    // itself), when the decoder program reads it (and refuses it with its own reason), or
    // when it is not a regular file that can be opened (the encoder then says why).
    static std::string notOfItsKind(const std::string& path);
};
