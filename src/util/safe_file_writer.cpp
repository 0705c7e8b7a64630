#include "util/safe_file_writer.h"

#include "util/file_descriptor.h"
#include "util/path_text.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeAll(int fd, const std::string& content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t count = ::write(fd, content.data() + written, content.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return lastError();
        written += static_cast<std::size_t>(count);
    }
    return {};
}

std::string randomSuffix() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i)
        suffix += digits[generator() % (sizeof digits - 1)];
    return suffix;
}

// A new file beside target, created exclusively so that nothing else can be opened or
// followed under its name; the kernel applies the umask to its permissions.
FileDescriptor createTemporary(const std::string& target, std::string& name) {
    const std::string stem = siblingPath(target, "." + nameOf(target) + ".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + randomSuffix();
        FileDescriptor fd(
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd.valid() || errno != EEXIST)
            return fd;
    }
    return FileDescriptor();
}

// The replaced file's permissions and owner, or for a new file the ones it was created
// with; the owner may execute an executable one.
std::error_code setPermissions(int fd, const std::string& target, SafeFileWriter::Mode mode) {
    struct stat info {};
    const bool replacing = ::stat(target.c_str(), &info) == 0;
    if (!replacing && ::fstat(fd, &info) != 0)
        return lastError();
    mode_t permissions = info.st_mode & 07777;
    if (mode == SafeFileWriter::Mode::Executable)
        permissions |= S_IXUSR;
    // Root writing a user's file keeps it the user's; a failure only leaves the writer
    // as its owner.
    if (replacing && (info.st_uid != ::geteuid() || info.st_gid != ::getegid()))
        (void)!::fchown(fd, info.st_uid, info.st_gid);
    if (::fchmod(fd, permissions) != 0)
        return lastError();
    return {};
}

// Makes the rename itself last: the folder's entry is flushed too. A file system that
// cannot sync folders has nothing to flush.
void syncFolder(const std::string& folder) {
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

} // namespace

std::string SafeFileWriter::finalTarget(const std::string& path) {
    std::string target = path;
    // As many links as the system follows itself before it gives up.
    for (int depth = 0; depth < 40; ++depth) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), buffer, sizeof buffer);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer)
            return target;
        const std::string link(buffer, static_cast<std::size_t>(length));
        target = link.front() == '/' ? link : siblingPath(target, link);
    }
    return target;
}

std::error_code SafeFileWriter::replace(const std::string& path, const std::string& content,
                                        Mode mode) {
    const std::string target = finalTarget(path);
    std::string temporary;
    FileDescriptor fd = createTemporary(target, temporary);
    if (!fd.valid())
        return lastError();
    std::error_code error = setPermissions(fd.get(), target, mode);
    if (!error)
        error = writeAll(fd.get(), content);
    if (!error && ::fsync(fd.get()) != 0)
        error = lastError();
    if (!fd.close() && !error)
        error = lastError();
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = lastError();
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(siblingPath(target, "."));
    return {};
}

std::error_code SafeFileWriter::append(const std::string& path, const std::string& content) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.valid())
        return lastError();
    std::error_code error = writeAll(fd.get(), content);
    if (!error && ::fsync(fd.get()) != 0)
        error = lastError();
    if (!fd.close() && !error)
        error = lastError();
    return error;
}
