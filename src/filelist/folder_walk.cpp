/*
 * Walks a folder tree breadth first in bounded steps. The constructor queues the start folder at
 * level 0. Each step call reads up to a given number of directory entries, opening queued folders
 * one at a time through Reader and closing each with finishFolder. finishFolder queues the
 * folder's subfolders while below the depth and stores its files sorted by name. openNext skips
 * any folder whose device and inode were already read, so loops through links end. Once step
 * returns true, files picks the gathered files by extension and leaves out repeated file
 * identities.
 */
#include "filelist/folder_walk.h"

#include "filelist/file_intake.h"
#include "util/text_rules.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unordered_map>

namespace {

// Takes the text after the last dot, or empty when there is no dot, and lowers ASCII letters only:
// "Song.MP3" gives "mp3", "a.tar.GZ" gives "gz", "README" and "name." both give "".
std::string lowerExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

} // namespace

// One open folder, read entry by entry.
class FolderWalk::Reader {
public:
    // An empty path opens the root folder. A start folder of "/" becomes empty once the
    // constructor strips its trailing slash, and this maps it back.
    explicit Reader(const std::string& path)
        : m_dir(::opendir(path.empty() ? "/" : path.c_str())) {}
    ~Reader() {
        if (m_dir)
            ::closedir(m_dir);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // opendir fails for a missing or unreadable folder; openNext then drops that folder without
    // reporting it.
    bool isOpen() const { return m_dir != nullptr; }
    // The folder's own device and inode, or nothing when it cannot be told.
    bool identity(Identity& identity) const {
        // The stream's own descriptor is asked, so the identity is that of the folder actually
        // opened, even when its path runs through links.
        struct stat info {};
        if (::fstat(::dirfd(m_dir), &info) != 0)
            return false;
        identity = {info.st_dev, info.st_ino};
        return true;
    }
    // Null marks the end of the folder, and step then calls finishFolder.
    const dirent* next() { return ::readdir(m_dir); }

private:
    DIR* m_dir;
};

// One trailing slash is removed so child paths get exactly one separator: "/music/" plus "a" gives
// "/music/a".
FolderWalk::FolderWalk(const std::string& folder, int depth) : m_depth(depth) {
    std::string start = folder;
    if (endsWith(start, "/"))
        start.pop_back();
    m_waiting.emplace_back(start, 0);
}

FolderWalk::~FolderWalk() = default;

// Opens the next waiting folder not read before; false when none is left.
bool FolderWalk::openNext() {
    // Folders are taken from the front and subfolders are added at the back, so every folder of
    // one level is read before any folder of the next level.
    while (!m_waiting.empty()) {
        auto [path, level] = std::move(m_waiting.front());
        m_waiting.pop_front();
        auto reader = std::make_unique<Reader>(path);
        Identity identity;
        // A folder that cannot be opened, cannot be identified, or whose device and inode were
        // already read is skipped. The insert is the only place m_seenFolders grows, so a link
        // back to an ancestor stops here.
        if (!reader->isOpen() || !reader->identity(identity) ||
            !m_seenFolders.insert(identity).second)
            continue;
        m_reader = std::move(reader);
        // The device is kept so that entries of known type can be identified by their inode
        // without a stat call.
        m_current = Folder{std::move(path), level, identity.first, {}};
        m_subfolders.clear();
        return true;
    }
    return false;
}

void FolderWalk::finishFolder() {
    m_reader.reset();
    // The file system lists names in no useful order; sorted, the walk is the same each
    // time, and of two links to one folder the first in name order is the one kept.
    FileIntake::sortWithoutCase(m_subfolders);
    // Subfolders are queued only while the level is below the depth. With depth 1, the start
    // folder at level 0 queues its children at level 1, and those queue nothing.
    if (m_current.level < m_depth)
        for (const auto& name : m_subfolders)
            m_waiting.emplace_back(m_current.path + "/" + name, m_current.level + 1);
    std::vector<std::string> names;
    for (const auto& file : m_current.files)
        names.push_back(file.name);
    FileIntake::sortWithoutCase(names);
    // Each File is moved through a map keyed by name so it follows its sorted name. Names are
    // unique within one folder, so every name finds exactly one File.
    std::unordered_map<std::string, File> byName;
    for (auto& file : m_current.files)
        byName.emplace(file.name, std::move(file));
    m_current.files.clear();
    for (const auto& name : names)
        m_current.files.push_back(std::move(byName.at(name)));
    m_folders.push_back(std::move(m_current));
}

// Every loop turn uses up one entry, including the end-of-folder null and the "." and ".."
// entries, so a call may gather fewer real names than `entries`.
bool FolderWalk::step(std::size_t entries) {
    for (std::size_t done = 0; done < entries; ++done) {
        if (!m_reader && !openNext())
            return true;
        const dirent* entry = m_reader->next();
        if (!entry) {
            finishFolder();
            continue;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // A link counts as what it points to.
        Identity identity{0, 0};
        bool isFolder = entry->d_type == DT_DIR;
        // When the reported type is a link or unknown, stat follows the link to learn whether it
        // leads to a folder and to get the target's identity. A failing stat, such as for a
        // dangling link, leaves the entry a file with identity {0, 0}.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            if (::stat((m_current.path + "/" + name).c_str(), &info) == 0) {
                isFolder = S_ISDIR(info.st_mode);
                identity = {info.st_dev, info.st_ino};
            }
        } else if (!isFolder) {
            // For a plain file, the entry's inode and the folder's device are enough. Folders need
            // no identity here because openNext checks them when they are opened.
            identity = {m_current.device, entry->d_ino};
        }
        if (isFolder)
            m_subfolders.push_back(name);
        else
            m_current.files.push_back(File{name, lowerExtension(name), identity});
    }
    // True as well when the entry budget runs out just as the last folder is finished, since
    // finishFolder has reset the reader by then.
    return m_waiting.empty() && !m_reader;
}

// Folder paths are sorted again because m_folders is in level order. The outer loop runs over
// extensions, so with {"mp3", "wav"} every mp3 of the tree comes before any wav. file.extension is
// lower case, so the given extensions match only if they are lower case too.
std::vector<std::string> FolderWalk::files(const std::vector<std::string>& extensions) const {
    std::vector<std::string> paths;
    for (const auto& folder : m_folders)
        paths.push_back(folder.path);
    FileIntake::sortWithoutCase(paths);
    std::unordered_map<std::string, const Folder*> byPath;
    for (const auto& folder : m_folders)
        byPath.emplace(folder.path, &folder);
    std::vector<std::string> found;
    std::set<Identity> seen;
    for (const auto& extension : extensions)
        for (const auto& path : paths)
            for (const auto& file : byPath.at(path)->files)
                if (file.extension == extension &&
                    (file.identity == Identity{} || seen.insert(file.identity).second))
                    found.push_back(path + "/" + file.name);
    return found;
}
