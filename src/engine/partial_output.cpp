#include "engine/partial_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int NameAttempts = 64;

// Writes the file's data to the disk; errno says why not.
bool onDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

std::string folderPrefix(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The extension of the real name, so the partial file is the same kind to every reader.
std::string extensionOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

// A hidden name as long as the real one where it can be: the encoder lays out its first
// line by the length of the names it is given, so the log reads as it would with the
// real name. Short names leave few choices; after the first attempts a longer name is
// taken.
std::string hiddenName(const std::string& realName, const std::string& extension, int attempt) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int SameLengthAttempts = 16;
    constexpr std::size_t LongRandom = 12;
    const std::size_t fixed = 1 + extension.size();
    const bool sameLength = attempt < SameLengthAttempts && realName.size() > fixed;
    const std::size_t random = sameLength ? realName.size() - fixed : LongRandom;
    std::random_device device;
    std::string name = ".";
    for (std::size_t i = 0; i < random; ++i)
        name += letters[device() % (sizeof letters - 1)];
    return name + extension;
}

} // namespace

std::string PartialOutput::reserve(const std::string& output) {
    const std::string prefix = folderPrefix(output);
    const std::string realName = output.substr(prefix.size());
    // The kind stays visible to readers that go by the extension; a long one is cut.
    const std::string extension = extensionOf(realName).substr(0, 8);
    struct stat replaced {};
    const bool replacesFile = ::lstat(output.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    std::string candidate;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        candidate = prefix + hiddenName(realName, extension, attempt);
        // O_EXCL with O_NOFOLLOW: a name someone else made, a link among them, is never used.
        const int fd =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (replacesFile)
                ::fchmod(fd, replaced.st_mode & 07777);
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST)
            break;
    }
    return candidate;
}

bool PartialOutput::putInPlace(const std::string& partial, const std::string& output,
                               std::string& reason) {
    // A file being replaced must not be lost to a power failure just after the rename:
    // the new file's data reaches the disk first. A new name has nothing to lose and is
    // left to the system's own write-back, as the encoder's own writing is.
    if (nameTaken(output) && !onDisk(partial)) {
        reason = std::strerror(errno);
        return false;
    }
    if (::rename(partial.c_str(), output.c_str()) == 0)
        return true;
    reason = std::strerror(errno);
    return false;
}

void PartialOutput::discard(const std::string& partial) {
    ::unlink(partial.c_str());
}

bool PartialOutput::nameTaken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}
