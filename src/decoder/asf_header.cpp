/*
 * Finds where an ASF file's data object ends by reading its headers with a file stream. The header
 * object's size, read at offset 0, gives the header's end, and the data object must begin there;
 * its size added to that offset is the result. Before returning, the header's child objects are
 * walked to find the file properties and their broadcast flag, and any failed read or impossible
 * size during that walk counts as a broadcast, which makes the result 0. All sizes are read
 * little-endian.
 */
#include "asf_header.h"

#include <cstring>
#include <fstream>

namespace {

// Object ids are compared as their first 16 bytes only, so the array's terminating zero plays no
// part.
constexpr char FilePropertiesId[] =
    "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65";
constexpr char DataId[] = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
constexpr std::uint64_t HeaderObjectBytes = 30; // id, size, object count, two reserved bytes
constexpr std::uint64_t ObjectHeadBytes = 24;   // id, size
constexpr std::uint64_t DataHeadBytes = 50;     // id, size, file id, packet count, reserved
constexpr std::uint64_t FlagsAt = 88;           // in the file properties
constexpr std::uint32_t Broadcast = 1;

// Example: the bytes 01 02 with size 2 give 0x0201, that is 513.
std::uint64_t little(const unsigned char* bytes, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// Once a read fails the stream stays failed, so every later readAt on it fails too.
bool readAt(std::ifstream& in, std::uint64_t at, unsigned char* bytes, std::size_t size) {
    in.seekg(static_cast<std::streamoff>(at));
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size)));
}

// Whether the header's file properties say the file is a broadcast.
bool broadcast(std::ifstream& in, std::uint64_t headerEnd) {
    unsigned char head[ObjectHeadBytes];
    // The walk starts after the header object's own 30 bytes and stops when another 24-byte head
    // would not fit before headerEnd.
    for (std::uint64_t at = HeaderObjectBytes; at + ObjectHeadBytes <= headerEnd;) {
        if (!readAt(in, at, head, sizeof head))
            return true;
        const std::uint64_t size = little(head + 16, 8);
        if (std::memcmp(head, FilePropertiesId, 16) == 0) {
            unsigned char flags[4];
            // A file properties object too small to hold the flags counts as a broadcast.
            return size < FlagsAt + 4 || !readAt(in, at + FlagsAt, flags, sizeof flags) ||
                   (little(flags, 4) & Broadcast) != 0;
        }
        // A size below 24 would never move the walk forward, so it also ends in a broadcast.
        if (size < ObjectHeadBytes)
            return true;
        at += size;
    }
    // A header with no file properties object counts as a broadcast.
    return true;
}

} // namespace

// The data object follows the header object.
std::uint64_t AsfHeader::namedDataEnd(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[ObjectHeadBytes];
    if (!readAt(in, 0, head, sizeof head))
        return 0;
    // Example: a 5000-byte header with a data object of 1000050 bytes ends the packets at byte
    // 1005050.
    const std::uint64_t headerEnd = little(head + 16, 8);
    if (!readAt(in, headerEnd, head, sizeof head) || std::memcmp(head, DataId, 16) != 0)
        return 0;
    const std::uint64_t dataSize = little(head + 16, 8);
    // A data object smaller than its own 50-byte head names no packets.
    if (dataSize < DataHeadBytes || broadcast(in, headerEnd))
        return 0;
    return headerEnd + dataSize;
}
