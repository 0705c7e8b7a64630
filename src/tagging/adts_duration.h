#pragma once

#include <optional>
#include <string>

// The playing time of an AAC stream in ADTS frames (an .aac file), which TagLib does not
// read: the frames are counted, each holding 1024 samples per raw data block, at the
// sampling rate of the first frame. An ID3v2 tag in front of the stream is skipped; the
// count ends at the first bytes that are no frame (an APE or ID3v1 tag, a cut).
class AdtsDuration {
public:
    // Seconds, or none when the file does not start with a frame.
    static std::optional<double> seconds(const std::string& path);
};
