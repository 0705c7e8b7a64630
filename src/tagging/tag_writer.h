#pragma once

#include "tagging/tag_rec.h"

#include <string>

// What the tag page decides besides the texts.
struct TagOptions {
    bool autoNumbering = true;  // chAutoNumbering: track number and count from the run
    bool addEncoderInfo = true; // chAddEncoderInfo: fill EncodedBy and EncoderSettings
    std::string encodingParams; // the encoding parameters the current settings build
};

// Writes the tag texts into an encoded MP3 through id3lib: one text frame per field is
// replaced, added or removed, then the ID3v2 and the ID3v1 tag are rewritten. Frames the
// writer does not touch stay in the file.
//
// A text that Latin-1 can hold is stored as Latin-1; any other text as UTF-16, so the tag
// shows what was typed. The ID3v1 tag, which holds Latin-1 only, keeps the fields that
// fit and leaves out the others.
class TagWriter {
public:
    static const std::string& EncodedByText();
    // The encoding parameters without their placeholders "<input_file>" and
    // "<output_file>", trimmed.
    static std::string EncoderSettingsText(const std::string& encodingParams);

    // Completes rec (automatic track numbers, encoder information) and writes it. path may
    // be wrapped in one pair of double quotes. With encoderInfoOnly (a re-encode run) only
    // TENC and TSSE are written. Returns false when the file is missing or the tags cannot
    // be written completely; the file is then exactly as it was.
    static bool AddTag(const std::string& path, int trackNo, int trackCount, TTagRec& rec,
                       bool encoderInfoOnly, const TagOptions& options);
    static bool WriteID3Tag(const std::string& path, const TTagRec& rec, bool encoderInfoOnly);
};
