#include "filelist/file_intake.h"

#include "filelist/file_kinds.h"
#include "filelist/file_list.h"
#include "util/regular_file.h"

#include <QCollator>
#include <QCoreApplication>
#include <QSaveFile>
#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unordered_map>

namespace {

struct FolderListing {
    std::vector<std::string> folders; // names of the subfolders
    std::vector<std::string> files;   // names of every other entry
};

// One read of a folder, hidden entries included. A link counts as what it points to.
FolderListing listFolder(const std::string& folder) {
    FolderListing listing;
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir)
        return listing;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            const std::string path = folder + "/" + name;
            isFolder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        (isFolder ? listing.folders : listing.files).push_back(name);
    }
    ::closedir(dir);
    return listing;
}

bool isExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool isExistingFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

// The folders down to the depth, in sorted path order, each with its other entries'
// names; read once and then searched with each mask.
class FileIntake::FolderTree {
public:
    FolderTree(const std::string& folder, int depth) {
        std::string start = folder;
        if (!start.empty() && start.back() == '/')
            start.pop_back();
        // Folders level by level down to the depth.
        std::vector<std::string> paths{start};
        std::vector<std::vector<std::string>> files;
        std::size_t levelBegin = 0;
        for (int level = 0; levelBegin < paths.size(); ++level) {
            const std::size_t levelEnd = paths.size();
            for (std::size_t i = levelBegin; i < levelEnd; ++i) {
                FolderListing listing = listFolder(paths[i]);
                // The file system lists names in no useful order here; sort them.
                sortWithoutCase(listing.files);
                files.push_back(std::move(listing.files));
                if (level < depth)
                    for (const auto& name : listing.folders)
                        paths.push_back(paths[i] + "/" + name);
            }
            levelBegin = levelEnd;
        }
        std::vector<std::string> sorted = paths;
        sortWithoutCase(sorted);
        std::unordered_map<std::string, std::size_t> position;
        for (std::size_t i = 0; i < paths.size(); ++i)
            position.emplace(paths[i], i);
        for (auto& path : sorted)
            m_folders.emplace_back(path, std::move(files[position.at(path)]));
    }

    std::vector<std::string> find(const std::string& mask) const {
        std::vector<std::string> found;
        for (const auto& [path, names] : m_folders)
            for (const auto& name : names)
                if (::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
                    found.push_back(path + "/" + name);
        return found;
    }

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> m_folders;
};

FileIntake::FileIntake(FileList& list, std::chrono::milliseconds explInterval, QObject* parent)
    : QObject(parent), m_list(list), m_eventPump([] { QCoreApplication::processEvents(); }) {
    m_tmExpl.setSingleShot(true);
    m_tmExpl.setInterval(explInterval);
    connect(&m_tmExpl, &QTimer::timeout, this, &FileIntake::tmExplTimer);
    m_tmExpl.start();
}

void FileIntake::appendPending(const std::string& name) {
    m_pendingFiles.push_back(name);
}

void FileIntake::receiveNames(const std::vector<std::string>& names) {
    for (const auto& name : names)
        appendPending(name);
    startExpl();
}

void FileIntake::startExpl() {
    if (!m_tmExpl.isActive())
        m_tmExpl.start();
}

void FileIntake::tmExplTimer() {
    m_tmExpl.stop();
    std::vector<std::string> names;
    names.swap(m_pendingFiles);
    sortWithoutCase(names);
    for (const auto& name : names) {
        if (isExistingFolder(name))
            dropFolder(name);
        else
            m_list.AddToList(name);
    }
    emit pendingFilesAdded();
}

void FileIntake::addFiles(const std::vector<std::string>& names) {
    for (const auto& name : names)
        m_list.AddToList(name);
}

void FileIntake::loadListFile(const std::string& path) {
    addFiles(ReadListFile(path));
}

void FileIntake::saveListFile(const std::string& path) const {
    std::string text;
    for (const auto& row : m_list.entries())
        text += row.fullPath() + "\r\n";
    QSaveFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit())
        throw std::runtime_error("Cannot create file \"" + path + "\"");
}

void FileIntake::dropFiles(std::vector<std::string> names) {
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    sortWithoutCase(names);
    for (const auto& name : names) {
        if (KindOf(name) == "lst") {
            // A folder named like a list file is neither read nor searched.
            if (isExistingFile(name))
                loadListFile(name);
        } else if (isExistingFolder(name)) {
            dropFolder(name);
        } else {
            m_list.AddToList(name);
        }
    }
}

// The tree is read once and searched once per kind, as FindFiles would find the files.
void FileIntake::dropFolder(const std::string& folder) {
    const FolderTree tree(folder, FindFilesDepth);
    for (const auto& ext : SupportedExtensions()) {
        addFiles(tree.find("*." + ext));
        m_eventPump();
    }
}

std::vector<std::string> FileIntake::ReadListFile(const std::string& path) {
    return splitLines(RegularFile::readOrThrow(path, MaxListFileSize));
}

std::vector<std::string> FileIntake::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<std::string> FileIntake::FindFiles(const std::string& mask, const std::string& folder,
                                               int depth) {
    return FolderTree(folder, depth).find(mask);
}

void FileIntake::sortWithoutCase(std::vector<std::string>& names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Case-folded first: the C locale's collation would otherwise compare code points.
    // Sort keys make each comparison cheap for long lists.
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys.emplace_back(
            collator.sortKey(
                QString::fromUtf8(names[i].data(), static_cast<qsizetype>(names[i].size()))
                    .toCaseFolded()),
            i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& left, const auto& right) {
        return left.first.compare(right.first) < 0;
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(names[key.second]));
    names.swap(sorted);
}
