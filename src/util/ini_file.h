#pragma once

#include "util/regular_file.h"

#include <memory>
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
// Texts are UTF-8 byte strings. The parsed file is kept between calls and read again only
// when the file on disk changed; beginUpdate()/endUpdate() gather many writes into one
// replacement of the file.
class IniFile {
public:
    static constexpr std::size_t MaxValueLength = 2047;
    // A file that is not a regular file, cannot be read or is larger than this reads as an
    // empty file, and is never replaced: a write raises IniWriteError.
    static constexpr std::size_t MaxFileSize = 16 * 1024 * 1024;

    explicit IniFile(std::string path);

    const std::string& path() const { return m_path; }
    bool exists() const;
    // Why the file, which is there, could not be read; empty when it was read or is missing.
    std::string readProblem() const;

    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // A decimal or "0x" hexadecimal integer, with an optional sign, and nothing after it;
    // anything else gives the default.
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

    // Between these calls writes change only the kept copy; endUpdate() replaces the file
    // once (and raises IniWriteError when that fails). Calls may nest.
    void beginUpdate();
    void endUpdate();

private:
    struct Lines;
    struct Stamp {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp& other) const;
    };
    static Stamp stampOf(const std::string& path);
    static bool mayReplace(RegularFile::Status status);
    const Lines& lines() const;
    void store(std::string content);

    std::string m_path;
    mutable std::shared_ptr<const Lines> m_lines;
    mutable Stamp m_stamp;
    int m_updateDepth = 0;
    bool m_updatePending = false;
};

class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const std::string& path);
};
