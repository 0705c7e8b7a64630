#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The search of a dropped folder, done in small steps so that a window stays responsive
// while a large tree is read. Each real folder is read once, whatever the links that lead
// to it (a link to "." or to a parent adds nothing); a link to a folder elsewhere is
// followed. The folders are read level by level down to a depth.
class FolderWalk {
public:
    FolderWalk(const std::string& folder, int depth);
    ~FolderWalk();
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    // Reads at most `entries` folder entries; true once the whole tree is read.
    bool step(std::size_t entries);
    // The files whose extension is one of `extensions` (letter case ignored), grouped by
    // extension in the given order, then by folder in sorted path order, then by name.
    // Each file appears once, also when links give it several names.
    std::vector<std::string> files(const std::vector<std::string>& extensions) const;

private:
    using Identity = std::pair<unsigned long long, unsigned long long>; // device, inode
    struct File {
        std::string name;
        std::string extension; // lower case, after the last "."
        Identity identity;     // {0, 0} when unknown: never taken for another file
    };
    struct Folder {
        std::string path;
        int level = 0;
        unsigned long long device = 0;
        std::vector<File> files;
    };
    class Reader;

    bool openNext();
    void finishFolder();

    int m_depth;
    std::deque<std::pair<std::string, int>> m_waiting; // folder paths and their levels
    std::set<Identity> m_seenFolders;
    std::unique_ptr<Reader> m_reader; // the folder being read
    Folder m_current;
    std::vector<std::string> m_subfolders; // of the folder being read
    std::vector<Folder> m_folders;         // read so far
};
