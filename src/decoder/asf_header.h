#pragma once

#include <cstdint>
#include <string>

// The file size an ASF file (WMA) names in its header. FFmpeg's demuxer ends where the
// file ends, at a packet's edge as well as anywhere, and drops the header's length when
// the file is shorter than that size: the size is the one sign left of a file cut short.
class AsfHeader {
public:
    // The size the file's properties name, or 0 where they name none (a broadcast file,
    // or no readable header).
    static std::uint64_t namedFileSize(const std::string& path);
};
