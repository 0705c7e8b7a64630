#pragma once

#include <memory>
#include <string>
#include <vector>

class IniFile;

// The caption source: an INI file from which every visible text is read by section and
// key, or none. The program's entry makes one and hands it to whoever shows text; whoever
// makes another file current (the language menu, the program settings at start) opens it
// here, and lookups then read the new file.
class LangIni {
public:
    LangIni();
    ~LangIni();
    LangIni(const LangIni&) = delete;
    LangIni& operator=(const LangIni&) = delete;

    // Makes the file at path the caption source; a missing file simply yields defaults.
    void open(const std::string& path);
    void close();
    bool isOpen() const;
    // The current file's path, or empty when none is open.
    std::string path() const;
    // The value of (section, key), or defaultText when no file is open, the key is
    // missing or its value is empty.
    std::string read(const std::string& section, const std::string& key,
                     const std::string& defaultText) const;

    // The caption of (section, key): the stored text, or the caption table's built-in
    // text; every backslash-n becomes a line break. Empty for a key the table does not
    // hold, whatever the file says, so a misspelt key shows at once.
    std::string text(const std::string& section, const std::string& key) const;
    // The caption of (section, key) with its "%s" placeholders filled by the arguments in
    // turn. Line breaks are converted before the arguments go in, so a path holding a
    // backslash and an "n" stays as it is.
    std::string textWith(const std::string& section, const std::string& key,
                         const std::vector<std::string>& arguments) const;

    // A caption whose default the caller holds (the caption table's own walk): the stored
    // text, or defaultText; every backslash-n becomes a line break. Captions asked for by
    // name are read with text().
    std::string GetLangStr(const std::string& section, const std::string& key,
                           const std::string& defaultText) const;

private:
    std::unique_ptr<IniFile> m_file;
};
