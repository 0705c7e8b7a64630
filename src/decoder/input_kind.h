#pragma once

#include <string>

// The container a source must be, told by its name's extension: the decoder opens a file
// only with the demuxers of its kind, so that a text playlist or a file of another kind
// under that name is refused instead of being followed to other files.
class InputKind {
public:
    // The kind of a path; raises DecodeError for an extension the decoder does not read.
    static InputKind of(const std::string& path);

    // FFmpeg's names of the demuxers that read the kind, comma-separated.
    const char* demuxers() const { return m_demuxers; }
    // Whether a demuxer (by its FFmpeg name) is one of the kind's.
    bool accepts(const char* demuxer) const;
    // The refusal of a file whose content is not of the kind ("not an M4A file").
    std::string mismatch() const;

private:
    InputKind(const char* name, const char* demuxers) : m_name(name), m_demuxers(demuxers) {}

    const char* m_name;
    const char* m_demuxers;
};
