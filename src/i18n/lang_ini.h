#pragma once

#include <string>

// The one caption source of the process: an INI file from which every visible text is
// read by section and key, or none. Whoever makes another file current (the language
// menu, the program settings at start) replaces it here; lookups then read the new file.
class LangIni {
public:
    // Makes the file at path the caption source; a missing file simply yields defaults.
    static void open(const std::string& path);
    static void close();
    static bool isOpen();
    // The current file's path, or empty when none is open.
    static std::string path();
    // The value of (section, key), or defaultText when no file is open, the key is
    // missing or its value is empty.
    static std::string read(const std::string& section, const std::string& key,
                            const std::string& defaultText);
};

// A caption: the stored text, or the built-in default; every backslash-n becomes a line
// break.
std::string GetLangStr(const std::string& section, const std::string& key,
                       const std::string& defaultText);

// A message with one argument: the template as for GetLangStr, with the argument put in
// place of the first "%s". Line breaks are converted before the argument goes in, so a
// path holding a backslash and an "n" stays as it is.
std::string GetLangStrFmt(const std::string& section, const std::string& key,
                          const std::string& defaultFormat, const std::string& argument);
