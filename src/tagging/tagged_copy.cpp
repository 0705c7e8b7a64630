#include "tagging/tagged_copy.h"

#include "util/atomic_file.h"
#include "util/file_descriptor.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t V1Size = 128;
constexpr std::size_t V2HeaderSize = 10;
constexpr std::size_t BlockSize = 1 << 16;

bool readExactly(int fd, std::uint64_t offset, unsigned char* buffer, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool copyContents(int from, AtomicFile& to) {
    std::vector<unsigned char> buffer(BlockSize);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (to.write(buffer.data(), static_cast<std::size_t>(got)))
            return false;
    }
}

// Where the audio lies in an MP3 file: after an ID3v2 tag, before an ID3v1 tag.
struct Layout {
    bool valid = false;
    bool hasV2 = false;
    bool hasV1 = false;
    std::uint64_t audioBegin = 0;
    std::uint64_t audioEnd = 0;
};

Layout layoutOf(int fd) {
    Layout layout;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return layout;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    unsigned char header[V2HeaderSize];
    if (size >= V2HeaderSize && readExactly(fd, 0, header, sizeof header) &&
        std::memcmp(header, "ID3", 3) == 0) {
        layout.hasV2 = true;
        const std::uint64_t tagSize =
            (std::uint64_t{header[6]} & 0x7F) << 21 | (std::uint64_t{header[7]} & 0x7F) << 14 |
            (std::uint64_t{header[8]} & 0x7F) << 7 | (std::uint64_t{header[9]} & 0x7F);
        const bool footer = (header[5] & 0x10) != 0;
        layout.audioBegin = V2HeaderSize + tagSize + (footer ? V2HeaderSize : 0);
    }
    unsigned char marker[3];
    layout.audioEnd = size;
    if (size >= layout.audioBegin + V1Size && readExactly(fd, size - V1Size, marker, 3) &&
        std::memcmp(marker, "TAG", 3) == 0) {
        layout.hasV1 = true;
        layout.audioEnd = size - V1Size;
    }
    layout.valid = layout.audioBegin <= layout.audioEnd;
    return layout;
}

bool sameAudio(int first, const Layout& a, int second, const Layout& b) {
    if (a.audioEnd - a.audioBegin != b.audioEnd - b.audioBegin)
        return false;
    std::vector<unsigned char> one(BlockSize), two(BlockSize);
    for (std::uint64_t done = 0; done < a.audioEnd - a.audioBegin;) {
        const auto size = static_cast<std::size_t>(
            std::min<std::uint64_t>(BlockSize, a.audioEnd - a.audioBegin - done));
        if (!readExactly(first, a.audioBegin + done, one.data(), size) ||
            !readExactly(second, b.audioBegin + done, two.data(), size) ||
            std::memcmp(one.data(), two.data(), size) != 0)
            return false;
        done += size;
    }
    return true;
}

} // namespace

TaggedCopy::TaggedCopy(AtomicFile copy) : m_copy(std::move(copy)) {}

TaggedCopy::TaggedCopy(TaggedCopy&& other) noexcept = default;

TaggedCopy::~TaggedCopy() = default;

std::optional<TaggedCopy> TaggedCopy::create(const std::string& path) {
    // A link is followed to its file. Any other name is kept as it is given: a name that
    // reaches a private folder through an open descriptor ("/proc/<pid>/fd/<n>/...") must
    // not be turned back into the folder's path, which someone may have swapped for a link
    // since.
    const std::string original = AtomicFile::finalTarget(path);
    if (::access(original.c_str(), W_OK) != 0)
        return std::nullopt;
    FileDescriptor source(::open(original.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!source.valid() || ::fstat(source.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // A short name (id3lib adds its own suffix for its temporary file beside it), with the
    // file's permissions, since it becomes the file.
    AtomicFile copy = AtomicFile::create(original, AtomicFile::Links::Replace);
    const bool complete = !copy.error() && copyContents(source.get(), copy) && !copy.close();
    if (!complete)
        return std::nullopt;
    return TaggedCopy(std::move(copy));
}

bool TaggedCopy::replaceOriginal(bool expectV2, bool expectV1) {
    FileDescriptor original(::open(m_copy.target().c_str(), O_RDONLY | O_CLOEXEC));
    FileDescriptor copy(::open(m_copy.temporaryPath().c_str(), O_RDONLY | O_CLOEXEC));
    if (!original.valid() || !copy.valid())
        return false;
    const Layout before = layoutOf(original.get());
    const Layout after = layoutOf(copy.get());
    const bool complete = before.valid && after.valid && after.hasV2 == expectV2 &&
                          after.hasV1 == expectV1 &&
                          sameAudio(original.get(), before, copy.get(), after);
    // The file replaced is an output not yet in place: nothing to force to the disk.
    return complete && !m_copy.commit(AtomicFile::Replacing::TemporaryFile);
}
