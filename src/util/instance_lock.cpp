#include "util/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isPrivateFolder(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// Open file description locks, unlike flock, turn a write lock into a read lock in one
// step, so no other instance can slip in between the test and the shared hold.
bool setLock(int fd, short type, bool wait) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

InstanceLock::InstanceLock(const std::string& name) {
    const std::string path = pathFor(name, ".lock");
    if (path.empty())
        return;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    // Testing for a write lock is testing whether anybody holds the name; then every
    // holder keeps a read lock for as long as it runs.
    m_alreadyExisted = !setLock(m_fd, F_WRLCK, false);
    setLock(m_fd, F_RDLCK, true);
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string InstanceLock::runtimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && isPrivateFolder(runtime))
        return runtime;
    const std::string folder = "/tmp/brevlin-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return isPrivateFolder(folder) ? folder : std::string();
}

std::string InstanceLock::pathFor(const std::string& name, const std::string& extension) {
    const std::string folder = runtimeFolder();
    return folder.empty() ? std::string() : folder + "/" + name + extension;
}
