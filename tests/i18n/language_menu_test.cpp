/*
 * Tests LanguageMenu, which lists the language files of a folder as checkable entries of a QMenu,
 * opens the chosen file in a LangIni and runs a reload callback after each switch. The fixture
 * writes small ini files into a temporary lang folder and builds the menu with PrepareLangIniList
 * or InitLang. It then reads back the entries' captions and check marks, the path LangIni has
 * open, and how often the reload and simple-mode callbacks ran. The cases cover first runs led by
 * the system locale, an already open caption source, files outside the folder, duplicate names,
 * deleted files and clicks from objects that are no entries.
 */
#include "i18n/language_menu.h"

#include "i18n/lang_ini.h"
#include "i18n/language_choice.h"

#include "temp_folder.h"

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The INFO.LangName value becomes the menu caption, and the single MAIN.actExit string lets a test
// tell which file LangIni has open; a file with an empty name gets no entry (see
// MenuListsTheLanguagesUnchecked).
std::string langFile(const std::string& name, const std::string& exitCaption) {
    return "[INFO]\nLangName=" + name + "\n[MAIN]\nactExit=" + exitCaption + "\n";
}

class LanguageMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_folder.file("lang"));
        m_menu.setObjectName("mnuLang");
        // Counts caption reloads; the tests below expect one per switch that actually opens a
        // file.
        m_languages.setReloadCaptions([this] { ++m_reloads; });
    }

    std::string addLanguage(const std::string& file, const std::string& name) {
        return m_folder.write("lang/" + file, langFile(name, name + " exit"));
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> texts;
        for (const QAction* action : m_menu.actions())
            texts.push_back(action->text().toStdString());
        return texts;
    }
    std::vector<bool> checks() const {
        std::vector<bool> checked;
        for (const QAction* action : m_menu.actions())
            checked.push_back(action->isChecked());
        return checked;
    }
    // Entries follow the file names' order, not the captions': English.ini comes before German.ini
    // although "Deutsch" sorts before "English".
    QAction* entry(int index) const { return m_menu.actions().at(index); }
    std::string savedLangFile() const {
        // The path the program would store as LangFile for the current entry; the deleted-file
        // test expects an empty string here.
        return LanguageChoice::langFileToSave(m_languages.GetCurrentLangItem());
    }

    TempFolder m_folder;
    LangIni m_lang;
    QMenu m_menu;
    // Declared after m_lang and m_menu, which it is built from, so both are constructed first.
    LanguageMenu m_languages{m_lang, &m_menu, m_folder.file("lang")};
    int m_reloads = 0;
    int m_simpleSwitches = 0;
    // Passed to InitLang; only the first-run cases expect it to be called, once each.
    std::function<void()> m_switchToSimple = [this] { ++m_simpleSwitches; };
};

TEST_F(LanguageMenuTest, MenuListsTheLanguagesUnchecked) {
    addLanguage("German.ini", "Deutsch");
    addLanguage("English.ini", "English");
    // An empty LangName leaves this file out of the menu.
    m_folder.write("lang/Broken.ini", "[INFO]\nLangName=\n");
    m_languages.PrepareLangIniList();
    EXPECT_EQ(captions(), (std::vector<std::string>{"English", "Deutsch"}));
    EXPECT_EQ(checks(), (std::vector<bool>{false, false}));
    EXPECT_EQ(m_languages.GetCurrentLangItem(), nullptr);

    // Rebuilding replaces the entries.
    m_languages.PrepareLangIniList();
    // Two, not four: the old entries are removed before the folder is listed again.
    EXPECT_EQ(m_menu.actions().size(), 2);
}

TEST_F(LanguageMenuTest, MissingLangFolderGivesAnEmptyMenu) {
    // The folder "nowhere" is never created, so listing it yields no entries and no error.
    LanguageMenu languages(m_lang, &m_menu, m_folder.file("nowhere"));
    languages.InitLang(false, QLocale::German, m_switchToSimple);
    EXPECT_TRUE(m_menu.actions().isEmpty());
    EXPECT_EQ(languages.GetCurrentLangItem(), nullptr);
}

TEST_F(LanguageMenuTest, FirstRunOnAGermanSystemWithGermanIni) {
    addLanguage("English.ini", "English");
    const std::string german = addLanguage("German.ini", "Deutsch");
    // First run with a German locale opens German.ini and checks its entry, the second one after
    // English.ini.
    m_languages.InitLang(true, QLocale::German, m_switchToSimple);
    EXPECT_EQ(m_lang.path(), german);
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "actExit", "Exit"), "Deutsch exit");
    EXPECT_EQ(checks(), (std::vector<bool>{false, true}));
    EXPECT_EQ(m_simpleSwitches, 1);
    EXPECT_EQ(savedLangFile(), german);
}

TEST_F(LanguageMenuTest, FirstRunOnAFrenchSystemWithoutFrenchIni) {
    addLanguage("German.ini", "Deutsch");
    // With no file for the locale nothing is opened, so GetLangStr falls back to its default
    // argument.
    m_languages.InitLang(true, QLocale::French, m_switchToSimple);
    EXPECT_FALSE(m_lang.isOpen());
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "actExit", "Exit"), "Exit");
    EXPECT_EQ(checks(), (std::vector<bool>{false}));
    EXPECT_EQ(m_simpleSwitches, 1);
}

TEST_F(LanguageMenuTest, FirstRunOnAGermanSystemWithoutGermanIni) {
    addLanguage("English.ini", "English");
    // A German locale does not fall back to English.ini when German.ini is missing.
    m_languages.InitLang(true, QLocale::German, m_switchToSimple);
    EXPECT_FALSE(m_lang.isOpen());
    EXPECT_EQ(checks(), (std::vector<bool>{false}));
    EXPECT_EQ(m_simpleSwitches, 1);
}

TEST_F(LanguageMenuTest, SettingsFileAsCaptionSourceChecksNothing) {
    addLanguage("German.ini", "Deutsch");
    // LangIni holds the settings file itself, whose LangFile points at a missing file; without a
    // first run no entry is checked and no simple-mode switch happens.
    m_lang.open(m_folder.write("brevlin.ini", "[MAIN]\nLangFile=/gone.ini\n"));
    m_languages.InitLang(false, QLocale::German, m_switchToSimple);
    EXPECT_EQ(checks(), (std::vector<bool>{false}));
    EXPECT_EQ(m_simpleSwitches, 0);
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "actExit", "Exit"), "Exit");
}

TEST_F(LanguageMenuTest, LangFileOutsideTheFolderChecksTheListedNamesake) {
    const std::string listed = addLanguage("German.ini", "Deutsch");
    addLanguage("English.ini", "English");
    TempFolder elsewhere;
    // "DEUTSCH" differs from the listed "Deutsch" only in case; the listed entry is still checked,
    // so names match regardless of case.
    const std::string outside = elsewhere.write("Mine.ini", langFile("DEUTSCH", "Eigenes Ende"));
    m_lang.open(LanguageChoice::langFileToOpen(outside));
    m_languages.InitLang(false, QLocale::English, m_switchToSimple);
    // The texts still come from the outside file, while the saved path names the listed file.
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "actExit", "Exit"), "Eigenes Ende");
    EXPECT_EQ(checks(), (std::vector<bool>{false, true}));
    EXPECT_EQ(savedLangFile(), listed);
}

TEST_F(LanguageMenuTest, TwoFilesWithOneNameBothLoadTheFirst) {
    const std::string first = addLanguage("A.ini", "Deutsch");
    // Names equal when case is ignored: both entries resolve to the first file, A.ini.
    addLanguage("B.ini", "deutsch");
    m_languages.PrepareLangIniList();
    ASSERT_EQ(captions(), (std::vector<std::string>{"Deutsch", "deutsch"}));
    // Clicking the second entry first shows that it, too, opens A.ini; the check mark follows the
    // clicked entry each time.
    for (int index : {1, 0}) {
        entry(index)->trigger();
        EXPECT_EQ(m_lang.path(), first);
        EXPECT_TRUE(entry(index)->isChecked());
        EXPECT_FALSE(entry(1 - index)->isChecked());
    }
    EXPECT_EQ(m_reloads, 2);
}

TEST_F(LanguageMenuTest, SwitchingReloadsAndAMissingKeyShowsTheDefault) {
    addLanguage("German.ini", "Deutsch");
    // Other.ini has no MAIN section, so after switching to it the default "Exit" shows.
    m_folder.write("lang/Other.ini", "[INFO]\nLangName=Other\n");
    m_languages.PrepareLangIniList();
    entry(0)->trigger();
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "actExit", "Exit"), "Deutsch exit");
    entry(1)->trigger();
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "actExit", "Exit"), "Exit");
    EXPECT_EQ(m_reloads, 2);
    EXPECT_EQ(checks(), (std::vector<bool>{false, true}));
    EXPECT_EQ(captions(), (std::vector<std::string>{"Deutsch", "Other"}));
}

TEST_F(LanguageMenuTest, DeletedLanguageFileIsNotOpenedAndLangFileKeepsItsValue) {
    const std::string german = addLanguage("German.ini", "Deutsch");
    const std::string french = addLanguage("French.ini", "Français");
    m_languages.PrepareLangIniList();
    entry(1)->trigger(); // Deutsch
    ASSERT_EQ(savedLangFile(), german);

    std::filesystem::remove(french);
    // The clicked entry takes the check mark, but LangIni keeps German.ini and no reload runs, so
    // m_reloads stays at one.
    entry(0)->trigger(); // Français, gone
    EXPECT_EQ(m_lang.path(), german);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false}));
    EXPECT_EQ(m_reloads, 1);
    // Nothing to save: the program settings keep their previous LangFile.
    EXPECT_EQ(savedLangFile(), "");
}

TEST_F(LanguageMenuTest, OnlyMenuEntriesSwitch) {
    addLanguage("German.ini", "Deutsch");
    m_languages.PrepareLangIniList();
    QObject notAnEntry;
    // Neither a plain QObject nor null is treated as a menu entry; both clicks leave LangIni
    // closed.
    m_languages.LangMenuClick(&notAnEntry);
    m_languages.LangMenuClick(nullptr);
    EXPECT_FALSE(m_lang.isOpen());
    EXPECT_EQ(checks(), (std::vector<bool>{false}));
    // An entry whose caption names no listed language stays checked and opens nothing.
    QAction stranger("Klingon");
    stranger.setCheckable(true);
    m_menu.addAction(&stranger);
    m_languages.LangMenuClick(&stranger);
    EXPECT_TRUE(stranger.isChecked());
    EXPECT_FALSE(m_lang.isOpen());
    EXPECT_EQ(m_languages.GetCurrentLangItem(), nullptr);
    // Detaches the local action from the fixture's menu before it goes out of scope.
    m_menu.removeAction(&stranger);
}

} // namespace
