#include "engine/safe_file_name.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

std::size_t utf16Units(const std::string& text) {
    return static_cast<std::size_t>(
        QString::fromUtf8(text.data(), static_cast<int>(text.size())).size());
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

// What a FAT32 stick refuses: the reserved characters, control characters, a trailing dot
// or blank, and names longer than 255 UTF-16 units.
TEST(SafeFileName, NamesEveryFileSystemTakes) {
    struct Case {
        const char* what;
        std::string path;
        std::string expected;
    } const cases[] = {
        {"a safe name stays", "Pina/Café Müller/01 - Ёлка.mp3", "Pina/Café Müller/01 - Ёлка.mp3"},
        {"reserved characters", "AC:DC/Who? \"Me\" <1|2> *\\.mp3", "AC_DC/Who_ _Me_ _1_2_ __.mp3"},
        {"control characters",
         std::string("a\tb/c\x01"
                     "d\x7F.mp3"),
         "a_b/c_d_.mp3"},
        {"a folder's trailing dots and blanks", "Vol. 2 ... /Jr./x.mp3", "Vol. 2/Jr/x.mp3"},
        {"a file's trailing dots before its extension", "Title. .mp3", "Title.mp3"},
        {"a folder only of dots keeps a character", "../x.mp3", "_/x.mp3"},
        {"a dot inside a name stays", "a.b/c.d.mp3", "a.b/c.d.mp3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName::relativePath(c.path), c.expected) << c.what;
}

// A long name is cut to 255 UTF-16 units, counting a character beyond the basic plane as
// two, never halving a character, and keeping the extension.
TEST(SafeFileName, LongNamesAreCutToTheUnitsOfUtf16KeepingTheExtension) {
    struct Case {
        const char* what;
        std::string unit;
        std::size_t repeats;
        std::size_t expectedUnits;
    } const cases[] = {
        {"ASCII", "a", 300, 255},
        {"two-byte characters count one each", "é", 300, 255},
        {"three-byte characters count one each", "Ё", 100, 100 + 4},
        {"three-byte characters beyond the limit", "ё", 300, 255},
        // 125 pairs fit with ".mp3": 250 + 4 units; a 126th pair would need 258.
        {"surrogate pairs are never split", "\U0001F3B5", 200, 254},
    };
    for (const Case& c : cases) {
        const std::string file = SafeFileName::relativePath(repeated(c.unit, c.repeats) + ".mp3");
        EXPECT_EQ(utf16Units(file), c.expectedUnits) << c.what;
        EXPECT_EQ(file.substr(file.size() - 4), ".mp3") << c.what;
        EXPECT_EQ(QString::fromUtf8(file.c_str()).toUtf8().toStdString(), file) << c.what;
        const std::string folder = SafeFileName::name(repeated(c.unit, c.repeats));
        EXPECT_LE(utf16Units(folder), SafeFileName::MaxUnits) << c.what;
    }
    // A cut that ends in a blank loses it too.
    EXPECT_EQ(SafeFileName::name(repeated("a", 250) + "   bcd.mp3", 4),
              repeated("a", 250) + ".mp3");
}

} // namespace
