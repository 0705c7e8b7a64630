#include "util/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why path is not a folder only this user can enter; "" when it is one.
std::string privateFolderProblem(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return path + ": " + std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return path + " is a symbolic link";
    if (!S_ISDIR(info.st_mode))
        return path + " is not a folder";
    if (info.st_uid != ::getuid())
        return path + " belongs to another user";
    if ((info.st_mode & 077) != 0)
        return path + " can be entered by other users";
    return std::string();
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

InstanceLock::InstanceLock(const std::string& name, const std::string& fallbackFolder) {
    const std::string folder = runtimeFolder(&m_problem, fallbackFolder);
    if (folder.empty())
        return;
    const std::string path = folder + "/" + name + ".lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_problem = path + ": " + std::strerror(errno);
        return;
    }
    // Testing for a write lock is testing whether anybody holds the name; then every
    // holder keeps a read lock for as long as it runs.
    m_alreadyExisted = !setLock(m_fd, F_WRLCK, false);
    setLock(m_fd, F_RDLCK, true);
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string InstanceLock::runtimeFolder(std::string* problem, const std::string& fallbackFolder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && privateFolderProblem(runtime).empty())
        return runtime;
    // A name in /tmp that another user can take first: then there is no private folder.
    ::mkdir(fallbackFolder.c_str(), 0700);
    const std::string why = privateFolderProblem(fallbackFolder);
    if (problem)
        *problem = why;
    return why.empty() ? fallbackFolder : std::string();
}

std::string InstanceLock::tmpFallbackFolder() {
    return "/tmp/brevlin-" + std::to_string(::getuid());
}

std::string InstanceLock::pathFor(const std::string& name, const std::string& extension) {
    const std::string folder = runtimeFolder();
    return folder.empty() ? std::string() : folder + "/" + name + extension;
}
