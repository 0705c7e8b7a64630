#include "engine/partial_output.h"

#include "util/atomic_file.h"
#include "util/file_descriptor.h"
#include "util/path_text.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A private folder's name is a temporary name of the program's, labelled as a partial
// output's.
constexpr std::string_view NamePrefix = AtomicFile::NamePrefix;
constexpr std::string_view FolderPrefix = PartialOutput::FolderPrefix;
static_assert(FolderPrefix.substr(0, NamePrefix.size()) == NamePrefix);
constexpr std::string_view FolderLabel = FolderPrefix.substr(NamePrefix.size());

// A private folder held open for a reserved output.
struct PrivateFolder {
    int fd = -1;
    std::string path; // the folder's own name, where it was made
};

// The private folders of the outputs reserved and not yet put in place or discarded, by the
// name handed out. A name is released once: a descriptor number freed by one output may
// already hold another output's folder.
class HeldFolders {
public:
    void hold(const std::string& partial, PrivateFolder folder) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_folders[partial] = std::move(folder);
    }
    bool release(const std::string& partial, PrivateFolder& folder) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_folders.find(partial);
        if (found == m_folders.end())
            return false;
        folder = std::move(found->second);
        m_folders.erase(found);
        return true;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, PrivateFolder> m_folders;
};

HeldFolders& heldFolders() {
    static HeldFolders folders;
    return folders;
}

// A folder of this user's that no one else may enter.
bool isPrivateFolder(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// The path an open folder has now, or "".
std::string currentPath(int fd) {
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = ::readlink(link.c_str(), buffer, sizeof buffer);
    return size > 0 && static_cast<std::size_t>(size) < sizeof buffer && buffer[0] == '/'
               ? std::string(buffer, static_cast<std::size_t>(size))
               : std::string();
}

// Removes every entry of an open private folder (the partial file, a tagged copy and the
// tag library's own temporary files), then the folder itself where it still is.
void removeFolder(int fd, const std::string& path) {
    const int listing = ::dup(fd);
    if (DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(entries))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                ::unlinkat(fd, entry->d_name, 0);
        ::closedir(entries);
    } else if (listing >= 0) {
        ::close(listing);
    }
    // The folder goes where it is now, which may not be where it was made; only the
    // folder this process holds goes, should a name have been taken meanwhile.
    const std::string where = currentPath(fd);
    const std::string& named = where.empty() ? path : where;
    struct stat held {};
    struct stat found {};
    if (::fstat(fd, &held) == 0 && ::lstat(named.c_str(), &found) == 0 &&
        held.st_dev == found.st_dev && held.st_ino == found.st_ino)
        ::rmdir(named.c_str());
}

void releaseFolder(const std::string& partial) {
    PrivateFolder folder;
    if (!heldFolders().release(partial, folder))
        return;
    removeFolder(folder.fd, folder.path);
    ::close(folder.fd);
}

// A new private folder beside output, open.
bool makePrivateFolder(const std::string& output, PrivateFolder& folder) {
    // The process's number in the name tells a later run whose leftover it is.
    const std::string name = AtomicFile::makePrivateFolder(
        output, std::string(FolderLabel) + std::to_string(::getpid()) + "-");
    if (name.empty())
        return false;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !isPrivateFolder(fd)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    folder = {fd, name};
    return true;
}

// The process a leftover folder's name names, or 0.
pid_t ownerOf(const std::string& name) {
    const std::string prefix = PartialOutput::FolderPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    return pid > 0 && end && *end == '-' ? static_cast<pid_t>(pid) : 0;
}

bool processEnded(pid_t pid) {
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::string PartialOutput::reserve(const std::string& output) {
    const std::string realName = nameOf(output);
    PrivateFolder folder;
    if (!makePrivateFolder(output, folder))
        // A name in no folder: the encoder meets the output folder's reason, creates
        // nothing, and its failure is reported as any other.
        return siblingPath(output, std::string(FolderPrefix) + "unavailable/" + realName);
    const FileDescriptor file(::openat(folder.fd, realName.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.valid())
        AtomicFile::keepMode(file.get(), output);
    const std::string partial =
        "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(folder.fd) + "/" + realName;
    heldFolders().hold(partial, std::move(folder));
    return partial;
}

bool PartialOutput::putInPlace(const std::string& partial, const std::string& output,
                               std::string& reason) {
    // A new output is left to the system's own write-back, as the encoder's own writing is.
    const std::error_code error = AtomicFile::putInPlace(partial, output);
    if (error) {
        reason = std::strerror(error.value());
        return false;
    }
    releaseFolder(partial);
    return true;
}

void PartialOutput::discard(const std::string& partial) {
    ::unlink(partial.c_str());
    releaseFolder(partial);
}

bool PartialOutput::nameTaken(const std::string& path) {
    return AtomicFile::nameTaken(path);
}

void PartialOutput::removeLeftovers(const std::string& folder) {
    const int folderFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    DIR* entries = ::fdopendir(::dup(folderFd));
    while (const dirent* entry = entries ? ::readdir(entries) : nullptr) {
        const pid_t owner = ownerOf(entry->d_name);
        if (owner == 0 || !processEnded(owner))
            continue;
        // Never through a link, and only a private folder of this user's.
        const int fd =
            ::openat(folderFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (isPrivateFolder(fd))
            removeFolder(fd, (folder.empty() ? std::string() : folder + "/") + entry->d_name);
        ::close(fd);
    }
    if (entries)
        ::closedir(entries);
    ::close(folderFd);
}
