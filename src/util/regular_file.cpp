/*
 * Reads a whole file into memory only after checking, on the opened descriptor, that it is a
 * regular file no larger than a byte limit, and reports every other outcome as a Status instead of
 * bytes. read does the work; readOrThrow turns any status but Read into a std::runtime_error whose
 * text comes from problem, so a caller either checks the status or catches.
 */
#include "util/regular_file.h"

#include "util/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

RegularFile::Content RegularFile::read(const std::string& path, std::size_t maxBytes) {
    Content content;
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file.get() < 0) {
        // A missing file or a path through a non-folder leaves the status at its default, Missing;
        // any other open failure is Unreadable.
        if (errno != ENOENT && errno != ENOTDIR)
            content.status = Status::Unreadable;
        return content;
    }
    // The type and size are taken from the descriptor, not the path, so they belong to the file
    // actually opened.
    if (::fstat(file.get(), &info) != 0) {
        content.status = Status::Unreadable;
        return content;
    }
    if (!S_ISREG(info.st_mode)) {
        content.status = Status::NotRegular;
        return content;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        content.status = Status::TooLarge;
        return content;
    }
    // The file may grow while it is read: reading stops one byte beyond the limit.
    content.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    // At most maxBytes + 1 bytes are read in total: with maxBytes 10, reading stops once 11 bytes
    // are held or the file ends, so a file that grew past the limit shows up as 11 bytes.
    while (content.bytes.size() <= maxBytes) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes + 1 - content.bytes.size());
        const ssize_t count = ::read(file.get(), buffer, wanted);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            content.bytes.clear();
            content.status = Status::Unreadable;
            return content;
        }
        if (count == 0)
            break;
        content.bytes.append(buffer, static_cast<std::size_t>(count));
    }
    // Reachable only when the file grew after fstat; the bytes are dropped so that no partial
    // content is returned.
    if (content.bytes.size() > maxBytes) {
        content.bytes.clear();
        content.status = Status::TooLarge;
        return content;
    }
    content.status = Status::Read;
    return content;
}

std::string RegularFile::readOrThrow(const std::string& path, std::size_t maxBytes) {
    Content content = read(path, maxBytes);
    if (content.status != Status::Read)
        throw std::runtime_error(problem(path, content.status, maxBytes));
    return std::move(content.bytes);
}

std::string RegularFile::problem(const std::string& path, Status status, std::size_t maxBytes) {
    switch (status) {
    case Status::NotRegular:
        return "\"" + path + "\" is not a regular file";
    case Status::TooLarge:
        return "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
    case Status::Unreadable:
        return "\"" + path + "\" cannot be read";
    default:
        // Missing, and Read, get the generic message about opening.
        return "Cannot open file \"" + path + "\"";
    }
}
