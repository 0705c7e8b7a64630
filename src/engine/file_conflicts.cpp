#include "engine/file_conflicts.h"

#include "util/same_file.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

namespace {

using Identity = std::set<std::string>;

std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// A file that exists is also known by its device and inode.
void addInode(const std::string& path, Identity& identity, bool followLink) {
    struct stat info {};
    const int found = followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (found == 0)
        identity.insert("#" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino));
}

// An input is read through its links.
Identity inputIdentity(const std::string& input) {
    Identity identity{input};
    const std::string real = resolved(input);
    if (!real.empty())
        identity.insert(real);
    addInode(input, identity, true);
    return identity;
}

// An output replaces whatever has its name, a link included: its folder is resolved,
// the name itself is not followed.
Identity outputIdentity(const std::string& output) {
    Identity identity{output};
    const std::string resolvedOutput = WithFolderResolved(output);
    if (!resolvedOutput.empty())
        identity.insert(resolvedOutput);
    addInode(output, identity, false);
    return identity;
}

} // namespace

std::vector<std::vector<std::size_t>>
FileConflicts::earlierMeetings(const std::vector<ConversionFile>& files) {
    // Each name a file goes by, with the files that went by it so far. A file may be left
    // out when its turn comes (a row no longer selected), so a later file waits for every
    // earlier one, not only the last.
    std::unordered_map<std::string, std::vector<std::size_t>> filesWithName;
    std::vector<std::vector<std::size_t>> meetings(files.size());
    for (std::size_t index = 0; index < files.size(); ++index) {
        Identity names = inputIdentity(files[index].input);
        names.merge(outputIdentity(files[index].output));
        std::set<std::size_t> earlier;
        for (const std::string& name : names) {
            std::vector<std::size_t>& sharing = filesWithName[name];
            earlier.insert(sharing.begin(), sharing.end());
            sharing.push_back(index);
        }
        meetings[index].assign(earlier.begin(), earlier.end());
    }
    return meetings;
}
