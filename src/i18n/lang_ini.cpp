/*
 * Holds the open language file, if any, and answers text lookups from it. It falls back to the
 * given or table default whenever no file is open or the stored value is empty.
 */
#include "i18n/lang_ini.h"

#include "i18n/caption_table.h"
#include "util/ini_file.h"
#include "util/text_rules.h"

LangIni::LangIni() = default;

LangIni::~LangIni() = default;

void LangIni::open(const std::string& path) {
    // Opening replaces any previously opened file.
    m_file = std::make_unique<IniFile>(path);
}

void LangIni::close() {
    m_file.reset();
}

bool LangIni::isOpen() const {
    return m_file != nullptr;
}

std::string LangIni::path() const {
    return m_file ? m_file->path() : std::string();
}

std::string LangIni::read(const std::string& section, const std::string& key,
                          const std::string& defaultText) const {
    if (!m_file)
        return defaultText;
    const std::string value = m_file->readString(section, key, defaultText);
    return value.empty() ? defaultText : value;
}

std::string LangIni::GetLangStr(const std::string& section, const std::string& key,
                                const std::string& defaultText) const {
    // Line breaks are expanded only here, after the fallback, so stored text and default text are
    // treated alike.
    return expandLineBreaks(read(section, key, defaultText));
}

std::string LangIni::text(const std::string& section, const std::string& key) const {
    const CaptionEntry* entry = CaptionTable::find(section, key);
    // Uses the table's own spelling of section and key; a pair the table lacks yields empty text.
    return entry ? GetLangStr(entry->section, entry->key, entry->defaultText) : std::string();
}

std::string LangIni::textWith(const std::string& section, const std::string& key,
                              const std::vector<std::string>& arguments) const {
    return substituteArguments(text(section, key), arguments);
}
