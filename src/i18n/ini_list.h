#pragma once

#include "i18n/ini_list_item.h"

#include <string>
#include <vector>

// The INI files of one folder that carry a non-empty value under Section/Key; for the
// languages that is INFO/LangName, the name shown in the Language menu.
class TIniList {
public:
    TIniList(std::string section, std::string key);

    const std::string& Section() const { return m_section; }
    const std::string& Key() const { return m_key; }
    const std::vector<TIniListItem>& items() const { return m_items; }

    // Appends one item per file of the folder (not its subfolders) whose extension matches,
    // letter case aside, and whose Section/Key value is not empty. A missing folder adds
    // nothing. Files are taken in file-name order, since the file system lists them in
    // no defined order.
    void LoadFromDir(const std::string& folder, const std::string& extension);
    // The first item whose Name equals the text, both trimmed and compared without
    // letter case; nullptr when none does.
    const TIniListItem* FindByName(const std::string& text) const;

private:
    std::string m_section;
    std::string m_key;
    std::vector<TIniListItem> m_items;
};
