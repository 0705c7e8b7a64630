#include "util/safe_file_writer.h"

#include "util/atomic_file.h"
#include "util/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The temporary file already has the replaced file's permissions, or a new file's; the
// owner may execute an executable one, and a replaced file keeps its owner.
std::error_code setPermissions(int fd, const std::string& target, SafeFileWriter::Mode mode) {
    struct stat created {};
    if (::fstat(fd, &created) != 0)
        return lastError();
    mode_t permissions = created.st_mode & 07777;
    if (mode == SafeFileWriter::Mode::Executable)
        permissions |= S_IXUSR;
    // Root writing a user's file keeps it the user's; a failure only leaves the writer
    // as its owner.
    struct stat replaced {};
    if (::stat(target.c_str(), &replaced) == 0 &&
        (replaced.st_uid != ::geteuid() || replaced.st_gid != ::getegid()))
        (void)!::fchown(fd, replaced.st_uid, replaced.st_gid);
    if (::fchmod(fd, permissions) != 0)
        return lastError();
    return {};
}

} // namespace

std::error_code SafeFileWriter::replace(const std::string& path, const std::string& content,
                                        Mode mode) {
    AtomicFile file = AtomicFile::create(path, AtomicFile::Links::Follow);
    std::error_code error = file.error();
    if (!error)
        error = setPermissions(file.descriptor(), file.target(), mode);
    if (!error)
        error = file.write(content);
    if (!error)
        error = file.commit(AtomicFile::Replacing::DurableFile);
    return error;
}

std::error_code SafeFileWriter::append(const std::string& path, const std::string& content) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!fd.valid())
        return lastError();
    std::error_code error;
    if (!fd.writeAll(content.data(), content.size()) || ::fsync(fd.get()) != 0)
        error = lastError();
    if (!fd.close() && !error)
        error = lastError();
    return error;
}
