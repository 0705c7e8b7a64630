/*
 * Collects the INI files of a folder that carry a value under the list's section and key.
 * LoadFromDir lists the folder's non-directory entries in a stable name order and keeps those with
 * the wanted extension and a non-empty value. FindByName then searches the collected items by that
 * value.
 */
#include "i18n/ini_list.h"

#include "util/case_insensitive.h"
#include "util/ini_file.h"

#include <QString>
#include <algorithm>
#include <filesystem>

namespace {

QString comparable(const std::string& text) {
    return QString::fromStdString(text).trimmed().toUpper();
}

bool hasExtension(const std::string& fileName, const std::string& extension) {
    const std::string suffix = "." + extension;
    // The name must be longer than the suffix, so a file named just ".ini" is not taken.
    return fileName.size() > suffix.size() &&
           equalsNoCase(fileName.substr(fileName.size() - suffix.size()), suffix);
}

// The names of the plain files of a folder (hidden ones included), sorted.
std::vector<std::string> filesOf(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing; such a folder
    // simply yields no names.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statError;
        // When the entry cannot be examined, is_directory reports false and the entry is kept.
        if (!it->is_directory(statError))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order =
            QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
        // Names that are equal apart from letter case fall back to byte order, so "A.ini" always
        // comes before "a.ini".
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

} // namespace

TIniList::TIniList(std::string section, std::string key)
    : m_section(std::move(section)), m_key(std::move(key)) {}

void TIniList::LoadFromDir(const std::string& folder, const std::string& extension) {
    const std::string bare =
        !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
    for (const std::string& name : filesOf(folder)) {
        if (!hasExtension(name, bare))
            continue;
        const std::string path = folder + "/" + name;
        const std::string value = IniFile(path).readString(m_section, m_key, std::string());
        if (!value.empty())
            m_items.push_back({path, value});
    }
}

const TIniListItem* TIniList::FindByName(const std::string& text) const {
    const QString wanted = comparable(text);
    for (const TIniListItem& item : m_items)
        if (comparable(item.Name) == wanted)
            return &item;
    return nullptr;
}
