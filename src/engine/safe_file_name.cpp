/*
 * Makes names from tags fit restrictive file systems by replacing, trimming and cutting each name
 * of a path. Lengths are counted in UTF-16 units from the UTF-8 lead bytes, so a cut falls only
 * between characters.
 */
#include "engine/safe_file_name.h"

#include <cstring>

namespace {

// The bytes a UTF-8 character takes, from its first byte.
std::size_t characterBytes(unsigned char first) {
    // A continuation byte (0x80 to 0xBF) counts as a character of one byte, so malformed text
    // still moves forward.
    if (first >= 0xF0)
        return 4;
    if (first >= 0xE0)
        return 3;
    if (first >= 0xC0)
        return 2;
    return 1;
}

bool isUnsafe(unsigned char c) {
    // DEL (0x7F) is caught as well, and the NUL byte is already covered by the first test.
    return c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

} // namespace

std::string SafeFileName::replaced(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        if (isUnsafe(static_cast<unsigned char>(c)))
            c = Replacement;
    return result;
}

std::string SafeFileName::withoutTrailingDotsAndBlanks(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A character of four UTF-8 bytes lies outside the basic plane: two UTF-16 units.
std::size_t SafeFileName::utf16Units(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t bytes = characterBytes(static_cast<unsigned char>(text[at]));
        units += bytes == 4 ? 2 : 1;
        at += bytes;
    }
    return units;
}

std::string SafeFileName::cutToUnits(const std::string& text, std::size_t maxUnits) {
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t bytes = characterBytes(static_cast<unsigned char>(text[at]));
        const std::size_t characterUnits = bytes == 4 ? 2 : 1;
        // Stops before a character that would pass maxUnits or whose bytes run past the end. With
        // 255 units, 127 four-byte characters (254 units) fit, and the 128th is left out.
        if (units + characterUnits > maxUnits || at + bytes > text.size())
            break;
        units += characterUnits;
        at += bytes;
    }
    return text.substr(0, at);
}

std::string SafeFileName::name(const std::string& name, std::size_t extensionBytes) {
    // An extensionBytes of the whole name or more leaves no stem, so the full name is treated as
    // the extension.
    const std::size_t stemBytes = extensionBytes < name.size() ? name.size() - extensionBytes : 0;
    const std::string extension = replaced(name.substr(stemBytes));
    const std::size_t extensionUnits = utf16Units(extension);
    const std::size_t stemUnits = extensionUnits < MaxUnits ? MaxUnits - extensionUnits : 0;
    // The stem loses its trailing dots and blanks after the cut too, so that a cut never
    // leaves "Title .mp3"; a name left without a stem keeps one character.
    std::string stem =
        withoutTrailingDotsAndBlanks(cutToUnits(replaced(name.substr(0, stemBytes)), stemUnits));
    // A name made only of dots or blanks, such as "..", becomes "_"; an empty name stays empty.
    if (stem.empty() && !name.empty())
        stem = std::string(1, Replacement);
    // The name is trimmed again in case the extension itself ends in a dot or a blank.
    return withoutTrailingDotsAndBlanks(stem + extension);
}

std::string SafeFileName::relativePath(const std::string& path) {
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? slash : slash - start);
        if (slash == std::string::npos) {
            const std::size_t dot = part.rfind('.');
            // A leading dot, as in ".mp3", marks no extension, so the whole last name may be cut.
            // Example: "Artist/Album./01 Intro?.mp3" gives "Artist/Album/01 Intro_.mp3".
            return result +
                   name(part, dot == std::string::npos || dot == 0 ? 0 : part.size() - dot);
        }
        result += name(part) + "/";
        start = slash + 1;
    }
}
