/*
 * Tests LanguageChoice, which picks the language file at first start, maps a file back to the
 * language Qt's translation is chosen by, and links language menu captions to entries of a
 * TIniList. firstRunFileName and languageOfFile work as one table read in both directions;
 * firstRunFile and langFileToOpen also require an existing regular file. menuCaptionName and
 * captionIndexOf compare captions without accelerator marks, blanks or letter case. currentItem
 * takes the list entry of the last checked caption, and langFileToSave gives that entry's file
 * only while it exists. A LangFolder fixture lists a folder with English.ini and German.ini.
 */
#include "i18n/language_choice.h"

#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(LanguageChoice, FirstRunFileNameFollowsThePrimaryLanguage) {
    const struct {
        QLocale::Language language;
        const char* file;
    } cases[] = {
        {QLocale::German, "German.ini"},
        {QLocale::French, "French.ini"},
        {QLocale::Polish, "Polish.ini"},
        {QLocale::Russian, "Russian.ini"},
        {QLocale::Chinese, "Chinese.ini"},
        {QLocale::Vietnamese, "Vietnamese.ini"},
        {QLocale::NorwegianBokmal, "Norwegian.ini"},
        {QLocale::NorwegianNynorsk, "Norwegian.ini"},
        {QLocale::Serbian, "Croatian.ini"},
        {QLocale::Portuguese, "Portuguese.ini"},
        {QLocale::English, "English.ini"},
        {QLocale::Catalan, "English.ini"},
        {QLocale::Persian, "English.ini"},
        {QLocale::C, "English.ini"},
        {QLocale::AnyLanguage, "English.ini"},
    };
    // Both Norwegian variants share one file, Serbian maps to Croatian.ini, and every language
    // without its own file, including C and AnyLanguage, gets English.ini.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageChoice::firstRunFileName(c.language), c.file)
            << QLocale::languageToString(c.language).toStdString();
}

// Qt's own translation is chosen by the language a language file is named after; a
// shared name stands for its first language.
TEST(LanguageChoice, LanguageOfFileIsTheFirstRunTableTheOtherWayRound) {
    const struct {
        const char* file;
        QLocale::Language language;
    } cases[] = {
        {"German.ini", QLocale::German},
        {"/usr/lib/brevlin/lang/french.INI", QLocale::French},
        {"Norwegian.ini", QLocale::NorwegianBokmal},
        {"Croatian.ini", QLocale::Croatian},
        {"English.ini", QLocale::English},
        {"Mine.ini", QLocale::English},
        {"German.ini.bak", QLocale::English},
        {"", QLocale::English},
    };
    // The folder and the letter case of the name are ignored, only the exact ".ini" ending counts,
    // and a name without a table entry or an empty path gives English.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageChoice::languageOfFile(c.file), c.language) << c.file;
}

TEST(LanguageChoice, FirstRunFileMustExistInTheLangFolder) {
    TempFolder folder;
    folder.write("German.ini", "[INFO]\nLangName=Deutsch\n");
    // A folder named like the file must not count as the first-run file.
    std::filesystem::create_directories(folder.file("French.ini")); // a folder is no file
    EXPECT_EQ(LanguageChoice::firstRunFile(folder.path(), QLocale::German),
              folder.file("German.ini"));
    EXPECT_EQ(LanguageChoice::firstRunFile(folder.path(), QLocale::French), "");
    // English.ini is not in this folder, so even the English choice gives an empty path.
    EXPECT_EQ(LanguageChoice::firstRunFile(folder.path(), QLocale::English), "");
    EXPECT_EQ(LanguageChoice::firstRunFile(folder.file("missing"), QLocale::German), "");
}

TEST(LanguageChoice, MenuCaptionsLoseAcceleratorsAndBlanks) {
    EXPECT_EQ(LanguageChoice::menuCaptionName("&Deutsch"), "Deutsch");
    // Every accelerator mark is dropped and the outer blanks trimmed; "&&" leaves nothing.
    EXPECT_EQ(LanguageChoice::menuCaptionName(" Fran&ç&ais  "), "Français");
    EXPECT_EQ(LanguageChoice::menuCaptionName("&&"), "");

    const std::vector<std::string> captions = {"&English", "Deutsch", "DEUTSCH", "Français"};
    // Matching ignores case and accelerators and takes the first hit, so "Deutsch" at index 1 wins
    // over "DEUTSCH" at index 2.
    EXPECT_EQ(LanguageChoice::captionIndexOf(captions, "deutsch"), 1);
    EXPECT_EQ(LanguageChoice::captionIndexOf(captions, "ENGLISH"), 0);
    EXPECT_EQ(LanguageChoice::captionIndexOf(captions, "FRANÇAIS"), 3);
    EXPECT_EQ(LanguageChoice::captionIndexOf(captions, "Italiano"), -1);
    EXPECT_EQ(LanguageChoice::captionIndexOf({}, "Deutsch"), -1);
    // A caption source without a name (the program settings file) checks nothing.
    EXPECT_EQ(LanguageChoice::captionIndexOf({"&", "English"}, ""), -1);
}

class LangFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.write("English.ini", "[INFO]\nLangName=English\n");
        m_folder.write("German.ini", "[INFO]\nLangName=Deutsch\n");
        m_list.LoadFromDir(m_folder.path(), "ini");
    }
    TempFolder m_folder;
    TIniList m_list{"INFO", "LangName"};
};

TEST_F(LangFolder, CurrentItemIsThatOfTheLastCheckedEntry) {
    // A missing list or no checked captions gives no item.
    EXPECT_EQ(LanguageChoice::currentItem(nullptr, {"Deutsch"}), nullptr);
    EXPECT_EQ(LanguageChoice::currentItem(&m_list, {}), nullptr);
    // Only the last caption, " &Deutsch", decides, so the German entry is returned.
    const TIniListItem* item = LanguageChoice::currentItem(&m_list, {"&English", " &Deutsch"});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->FileName, m_folder.file("German.ini"));
    // The last caption names no listed file, so the earlier "Deutsch" does not count.
    EXPECT_EQ(LanguageChoice::currentItem(&m_list, {"Deutsch", "Klingon"}), nullptr);
}

TEST_F(LangFolder, LangFileIsSavedOnlyForAnExistingFile) {
    const TIniListItem* german = m_list.FindByName("Deutsch");
    EXPECT_EQ(LanguageChoice::langFileToSave(german), m_folder.file("German.ini"));
    EXPECT_EQ(LanguageChoice::langFileToSave(nullptr), "");
    std::filesystem::remove(m_folder.file("German.ini"));
    // The entry stays in the list, but once its file is gone nothing is saved.
    EXPECT_EQ(LanguageChoice::langFileToSave(german), "");
}

TEST_F(LangFolder, LangFileOutsideTheFolderChecksTheListedNamesake) {
    TempFolder elsewhere;
    // The outside file's name matches the listed German entry only when letter case is ignored.
    const std::string outside = elsewhere.write("Mine.ini", "[INFO]\nLangName=deutsch\n");
    // The outside file is opened at start...
    EXPECT_EQ(LanguageChoice::langFileToOpen(outside), outside);
    // ...its name checks the listed entry of that name, and saving writes the listed file.
    const std::vector<std::string> captions = {"English", "Deutsch"};
    const int checked = LanguageChoice::captionIndexOf(captions, "DEUTSCH");
    ASSERT_EQ(checked, 1);
    const TIniListItem* item = LanguageChoice::currentItem(&m_list, {captions[checked]});
    // Saving writes the folder's German.ini, not the outside file that was opened.
    EXPECT_EQ(LanguageChoice::langFileToSave(item), m_folder.file("German.ini"));
}

TEST(LanguageChoiceOpen, LangFileMustNameAnExistingFile) {
    TempFolder folder;
    EXPECT_EQ(LanguageChoice::langFileToOpen(""), "");
    EXPECT_EQ(LanguageChoice::langFileToOpen(folder.file("gone.ini")), "");
    // A folder path is not a file and gives an empty result.
    EXPECT_EQ(LanguageChoice::langFileToOpen(folder.path()), "");
    const std::string file = folder.write("x.ini", "");
    EXPECT_EQ(LanguageChoice::langFileToOpen(file), file);
}

} // namespace
