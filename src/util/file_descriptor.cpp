/*
 * Closes, writes fully and makes pipes for the descriptor owner.
 */
#include "util/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void FileDescriptor::reset() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool FileDescriptor::close() {
    const int fd = m_fd;
    // The member is cleared before ::close, so a failed close leaves nothing to close twice. The
    // result is false when nothing was open.
    m_fd = -1;
    return fd >= 0 && ::close(fd) == 0;
}

bool FileDescriptor::writeAll(const void* data, std::size_t size) const {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t count = ::write(m_fd, bytes, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

int FileDescriptor::MakePipe(FileDescriptor& readEnd, FileDescriptor& writeEnd) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return errno;
    // The old ends are closed only once the pipe exists, so a failure leaves both as they were.
    readEnd.reset();
    writeEnd.reset();
    readEnd.m_fd = ends[0];
    writeEnd.m_fd = ends[1];
    return 0;
}
