#pragma once

#include <cstdint>
#include <string>

// Where an ASF file (WMA) says its audio packets end. FFmpeg's demuxer ends where the
// file ends, at a packet's edge as well as anywhere, and then no length is left that
// tells of the cut: the data object's size in the file is that sign. (The file size in the
// file's properties is not: tag editors leave it as it was when they shrink the header.)
class AsfHeader {
public:
    // The end of the data object, the packets' end, as a byte offset; 0 where the file
    // names none (a broadcast file, whose sizes are not filled in, or no readable header).
    static std::uint64_t namedDataEnd(const std::string& path);
};
