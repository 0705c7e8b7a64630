#pragma once

#include "tagging/tag_rec.h"

// The tag page as a run takes it at its start: the typed texts and the switches that decide
// how each new file's tag is composed. A plain value, read on any thread.
struct TagTemplate {
    TTagRec typed;
    bool autoNumbering = true;  // chAutoNumbering: track number and count from the run
    bool addEncoderInfo = true; // chAddEncoderInfo: fill EncodedBy and EncoderSettings
    std::string encodingParams; // the encoding parameters the run's settings build
};
