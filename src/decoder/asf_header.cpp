#include "asf_header.h"

#include <cstring>
#include <fstream>

namespace {

constexpr char FilePropertiesId[] =
    "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65";
constexpr std::uint64_t HeaderObjectBytes = 30; // id, size, object count, two reserved bytes
constexpr std::uint64_t ObjectHeadBytes = 24;   // id, size
constexpr std::uint64_t FileSizeAt = 40;        // after the head and the file's id
constexpr std::uint64_t FlagsAt = 88;
constexpr std::uint32_t Broadcast = 1;

std::uint64_t little(const unsigned char* bytes, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

bool readAt(std::ifstream& in, std::uint64_t at, unsigned char* bytes, std::size_t size) {
    in.seekg(static_cast<std::streamoff>(at));
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size)));
}

} // namespace

std::uint64_t AsfHeader::namedFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[ObjectHeadBytes];
    if (!readAt(in, 0, head, sizeof head))
        return 0;
    const std::uint64_t headerEnd = little(head + 16, 8);
    for (std::uint64_t at = HeaderObjectBytes; at + ObjectHeadBytes <= headerEnd;) {
        if (!readAt(in, at, head, sizeof head))
            return 0;
        const std::uint64_t size = little(head + 16, 8);
        if (std::memcmp(head, FilePropertiesId, 16) == 0) {
            unsigned char properties[FlagsAt + 4];
            if (size < sizeof properties || !readAt(in, at, properties, sizeof properties))
                return 0;
            const bool broadcast = (little(properties + FlagsAt, 4) & Broadcast) != 0;
            return broadcast ? 0 : little(properties + FileSizeAt, 8);
        }
        if (size < ObjectHeadBytes)
            return 0;
        at += size;
    }
    return 0;
}
