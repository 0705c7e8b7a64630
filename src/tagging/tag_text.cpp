/*
 * Turns tag texts stored as UTF-8, as raw UTF-16 bytes or as TagLib strings into UTF-8, and
 * reports whether any part had to be replaced. Both UTF-16 paths collect 16-bit code units and
 * hand them to fromUnits, which pairs surrogates itself. The UTF-8 path lets Qt's decoder
 * substitute the invalid bytes.
 */
#include "tagging/tag_text.h"

#include <QString>
#include <QStringDecoder>
#include <tstring.h>

#include <vector>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Qt's UTF-16 decoder passes a lone surrogate through, and its UTF-8 encoder then writes
// "?": the pairs are checked here.
TagText fromUnits(const std::vector<char16_t>& units) {
    std::u32string characters;
    bool replaced = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // A valid pair becomes one code point, and ++i consumes the low unit: 0xD83D 0xDE00
            // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            characters += 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            characters += ReplacementCharacter;
            replaced = true;
        } else {
            characters += unit;
        }
    }
    return {QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size()))
                .toStdString(),
            replaced};
}

} // namespace

TagText TagText::fromUtf8(const std::string& bytes) {
    // Stateless: a sequence cut short at the end is a broken one, not one to be continued.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    const std::string text =
        decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())))
            .
            operator QString()
            .toStdString();
    // Any difference between the decoded text and the input bytes means a replacement happened.
    // ConvertInitialBom keeps a leading byte order mark as a character, so the mark alone does not
    // count as a repair.
    return {text, text != bytes};
}

TagText TagText::fromUtf16(const std::string& bytes, bool bigEndian) {
    std::vector<char16_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // For example, the bytes 0x41 0x00 give the unit 0x0041 when little-endian and 0x4100 when
        // big-endian.
        units.push_back(
            static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return fromUnits(units);
}

TagText TagText::fromTagLib(const TagLib::String& text) {
    return fromUnits(std::vector<char16_t>(text.begin(), text.end()));
}
