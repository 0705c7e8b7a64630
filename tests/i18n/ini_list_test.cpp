/*
 * Tests TIniList, which scans one folder for files of an extension and lists each by the value of
 * a chosen section and key, here INFO/LangName. The scan test sets up files that must be taken or
 * passed over: extension case, hidden files, empty or blank names, other extensions, folders and
 * subfolders. FindByName is checked for trimmed, case-blind matching that returns the first listed
 * file.
 */
#include "i18n/ini_list.h"

#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string langFile(const std::string& name) {
    return "[INFO]\nLangName=" + name + "\n[MAIN]\nactExit=x\n";
}

std::vector<std::string> namesOf(const TIniList& list) {
    std::vector<std::string> names;
    for (const TIniListItem& item : list.items())
        names.push_back(item.Name);
    return names;
}

TEST(IniList, ScansOnlyQualifyingFilesOfTheFolder) {
    TempFolder folder;
    folder.write("b.ini", langFile("Beta"));
    folder.write("A.INI", langFile("Alpha"));        // extension without case
    folder.write(".hidden.ini", langFile("Hidden")); // hidden files count
    folder.write("c.ini", "[INFO]\nLangName=\n");    // empty name: not offered
    folder.write("d.ini", "[INFO]\nLangName=   \n"); // blank name: not offered
    folder.write("e.ini", "[MAIN]\nactExit=x\n");    // no name at all
    folder.write("f.txt", langFile("Text"));         // other extension
    folder.write("g.ini.bak", langFile("Backup"));
    // A folder whose name ends in ".ini" must not be taken as a language file.
    std::filesystem::create_directories(folder.file("sub.ini"));
    std::filesystem::create_directories(folder.file("sub"));
    folder.write("sub/z.ini", langFile("Nested")); // subfolders are not searched

    TIniList list("INFO", "LangName");
    list.LoadFromDir(folder.path(), "ini");
    // Only the three top-level .ini files with a non-blank name are listed, ".hidden.ini" first,
    // then "A.INI" and "b.ini".
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"Hidden", "Alpha", "Beta"}));
    EXPECT_EQ(list.items()[1].FileName, folder.file("A.INI"));

    // A leading dot of the extension is dropped; a second scan appends.
    list.LoadFromDir(folder.path(), ".ini");
    // The second scan adds the same three files again, 3 + 3 = 6.
    EXPECT_EQ(list.items().size(), 6u);
}

TEST(IniList, MissingFolderAddsNothing) {
    TempFolder folder;
    TIniList list("INFO", "LangName");
    list.LoadFromDir(folder.file("lang"), "ini");
    EXPECT_TRUE(list.items().empty());
    EXPECT_EQ(list.FindByName("English"), nullptr);
}

TEST(IniList, FindByNameComparesTrimmedWithoutCaseAndTakesTheFirst) {
    TempFolder folder;
    folder.write("French.ini", langFile("Français"));
    folder.write("German.ini", langFile("Deutsch"));
    // Two files whose names differ only in letter case; German.ini is listed first and must be the
    // one found.
    folder.write("Zweit.ini", langFile("deutsch")); // same name, letter case aside
    TIniList list("INFO", "LangName");
    list.LoadFromDir(folder.path(), "ini");
    ASSERT_EQ(list.items().size(), 3u);

    const struct {
        const char* text;
        const char* file; // nullptr: none
    } cases[] = {
        {"Deutsch", "German.ini"},
        {"  DEUTSCH ", "German.ini"},
        {"deutsch", "German.ini"},
        {"FRANÇAIS", "French.ini"},
        {"français", "French.ini"},
        {"Deutsc", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const TIniListItem* item = list.FindByName(c.text);
        EXPECT_EQ(item ? item->FileName : "none", c.file ? folder.file(c.file) : "none") << c.text;
    }
}

} // namespace
