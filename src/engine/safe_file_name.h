#pragma once

#include <cstddef>
#include <string>

// "Names safe for any file system": names from tags that a FAT32 or NTFS stick, a Windows
// share or a car's player takes as they are. In each name of a path the characters
// \ : * ? " < > | and the control characters become "_", a trailing dot or blank goes, and
// a name longer than MaxUnits UTF-16 code units (the limit of those file systems) is cut,
// keeping the file's extension. The text is UTF-8; no character is cut in half.
class SafeFileName {
public:
    static constexpr std::size_t MaxUnits = 255;
    static constexpr char Replacement = '_';

    // One folder or file name. extensionBytes: the length of the extension (".mp3") at
    // the end of the name, which a cut keeps; 0 for a folder.
    static std::string name(const std::string& name, std::size_t extensionBytes = 0);
    // A relative path of folders and a file: every name made safe, the last one keeping
    // its extension (from its last ".").
    static std::string relativePath(const std::string& path);

private:
    static std::string replaced(const std::string& text);
    static std::string withoutTrailingDotsAndBlanks(std::string text);
    static std::string cutToUnits(const std::string& text, std::size_t maxUnits);
    static std::size_t utf16Units(const std::string& text);
};
