#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// An INI file with the classic profile semantics that the program's settings, presets
// and language files rely on:
// - section and key names compare without letter case, the first matching key wins;
// - values are trimmed, one pair of surrounding quotes is removed, at most
//   MaxValueLength bytes are read;
// - a write replaces the key where it stands or appends it at the end of its section
//   (a new section goes to the end of the file), and keeps every other byte as it was;
// - a write replaces the file through a temporary file, so the old file stays whole
//   when the write fails.
// Texts are UTF-8 byte strings.
class IniFile {
public:
    static constexpr std::size_t MaxValueLength = 2047;

    explicit IniFile(std::string path);

    const std::string& path() const { return m_path; }
    bool exists() const;

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // A decimal or "0x" hexadecimal integer, with an optional sign; anything else gives
    // the default.
    long readInteger(const std::string& section, const std::string& key, long defaultValue) const;
    // An integer where any non-zero value is true.
    bool readBool(const std::string& section, const std::string& key, bool defaultValue) const;
    bool hasKey(const std::string& section, const std::string& key) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(const std::string& section) const;

    // Each write raises IniWriteError ("Unable to write to <path>") when it fails.
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, long value);
    // Booleans are written as "1" and "0".
    void writeBool(const std::string& section, const std::string& key, bool value);

private:
    struct Lines;
    Lines load() const;

    std::string m_path;
};

class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path);
};
