#include "util/atomic_file.h"

#include "util/path_text.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Eight letters or digits from the kernel's random source. One case only: the names
// may land on a file system that ignores case.
bool randomSuffix(std::string& suffix) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[8];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t count = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        got += static_cast<std::size_t>(count);
    }
    suffix.clear();
    for (const unsigned char byte : bytes)
        suffix += digits[byte % (sizeof digits - 1)];
    return true;
}

// Makes something new under a temporary name beside path with make(name), which fails
// with EEXIST when the name is taken; another name is tried then.
template <typename Make>
bool makeUnderTemporaryName(const std::string& path, const std::string& label, std::string& name,
                            Make make) {
    std::string suffix;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!randomSuffix(suffix))
            return false;
        name = siblingPath(path, AtomicFile::NamePrefix + label + suffix);
        if (make(name))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A file being replaced must not be lost to a power failure just after the rename: the
// new file's data reaches the disk first, through the descriptor held, else through a new
// one. A new name has nothing to lose, nor has a temporary file of the program's own.
std::error_code syncIfReplacing(int heldFd, const std::string& temporary, const std::string& target,
                                AtomicFile::Replacing replacing) {
    if (replacing == AtomicFile::Replacing::TemporaryFile ||
        (replacing == AtomicFile::Replacing::KeptFile && !AtomicFile::nameTaken(target)))
        return {};
    FileDescriptor own;
    if (heldFd < 0) {
        own = FileDescriptor(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
        if (!own.valid())
            return lastError();
        heldFd = own.get();
    }
    return ::fsync(heldFd) == 0 ? std::error_code() : lastError();
}

// The folder's entry of a durable file reaches the disk too; a file system that cannot sync
// folders has nothing to flush.
void syncFolderOf(const std::string& target) {
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : target.substr(0, slash);
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

std::error_code renamed(const std::string& temporary, const std::string& target) {
    return ::rename(temporary.c_str(), target.c_str()) == 0 ? std::error_code() : lastError();
}

} // namespace

AtomicFile::AtomicFile(std::string target, std::error_code error)
    : m_target(std::move(target)), m_error(error) {}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temporary(std::move(other.m_temporary)),
      m_fd(std::move(other.m_fd)), m_error(other.m_error) {
    other.m_temporary.clear();
}

AtomicFile::~AtomicFile() {
    discard();
}

AtomicFile AtomicFile::create(const std::string& path, Links links) {
    AtomicFile file(links == Links::Follow ? finalTarget(path) : path, {});
    std::string name;
    // The kernel applies the umask to a new file's permissions.
    const bool made =
        makeUnderTemporaryName(file.m_target, "", name, [&file](const std::string& candidate) {
            file.m_fd = FileDescriptor(::open(
                candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
            return file.m_fd.valid();
        });
    if (!made) {
        file.m_error = lastError();
        return file;
    }
    file.m_temporary = name;
    file.m_error = keepMode(file.m_fd.get(), file.m_target);
    if (file.m_error)
        file.discard();
    return file;
}

std::error_code AtomicFile::write(const void* data, std::size_t size) {
    return m_fd.writeAll(data, size) ? std::error_code() : lastError();
}

std::error_code AtomicFile::close() {
    if (m_fd.valid() && !m_fd.close())
        return lastError();
    return {};
}

std::error_code AtomicFile::commit(Replacing replacing) {
    std::error_code error = syncIfReplacing(m_fd.get(), m_temporary, m_target, replacing);
    const std::error_code closed = close();
    if (!error)
        error = closed;
    if (!error)
        error = renamed(m_temporary, m_target);
    if (error) {
        discard();
        return error;
    }
    m_temporary.clear();
    if (replacing == Replacing::DurableFile)
        syncFolderOf(m_target);
    return {};
}

void AtomicFile::discard() {
    m_fd.reset();
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

std::error_code AtomicFile::putInPlace(const std::string& temporary, const std::string& target,
                                       Replacing replacing) {
    const std::error_code error = syncIfReplacing(-1, temporary, target, replacing);
    return error ? error : renamed(temporary, target);
}

std::string AtomicFile::makePrivateFolder(const std::string& path, const std::string& label) {
    std::string name;
    const bool made = makeUnderTemporaryName(path, label, name, [](const std::string& candidate) {
        return ::mkdir(candidate.c_str(), 0700) == 0;
    });
    return made ? name : std::string();
}

std::error_code AtomicFile::keepMode(int fd, const std::string& replaced) {
    struct stat info {};
    if (::lstat(replaced.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return ::fchmod(fd, info.st_mode & 07777) == 0 ? std::error_code() : lastError();
}

bool AtomicFile::nameTaken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string AtomicFile::finalTarget(const std::string& path) {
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
