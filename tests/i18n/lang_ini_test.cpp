/*
 * Tests LangIni lookups against small language files written to a temporary folder. GetLangStr
 * gives a stored value or the caller's default, with names compared without case, quotes removed
 * and each backslash-n turned into a line break. textWith fills "%s" placeholders in order with as
 * many arguments as there are, and text falls back to the caption table's built-in text, knowing
 * only the table's keys. Opening a file replaces the previous source and close returns every
 * lookup to the defaults.
 */
#include "i18n/lang_ini.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

class LangIniTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    LangIni m_lang;
};

TEST_F(LangIniTest, WithoutFileEveryLookupGivesTheDefault) {
    EXPECT_FALSE(m_lang.isOpen());
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "Done", "Done"), "Done");
    // With no file open, textWith still fills the table's built-in text and turns its backslash-n
    // into a line break.
    EXPECT_EQ(m_lang.textWith("MAIN", "OverwritePrompt", {"/music/a.wav"}),
              "File \"/music/a.wav\" already exists!\nDo you wish to overwrite it?");
}

TEST_F(LangIniTest, StoredTextsWinAndEmptyOrMissingValuesGiveTheDefault) {
    m_lang.open(m_folder.write("German.ini", "[main]\n"
                                             "done = \" Fertig \"\n"
                                             "Empty=\n"
                                             "Two=a\\nb\\nc\n"));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"MAIN", "Done", " Fertig "}, // names without case, quotes removed
        {"MAIN", "Empty", "default"}, // present but empty
        {"MAIN", "Missing", "default"}, {"OTHER", "Done", "default"},
        {"MAIN", "Two", "a\nb\nc"}, // every backslash-n is a line break
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_lang.GetLangStr(c.section, c.key, "default"), c.expected) << c.key;
}

TEST_F(LangIniTest, ArgumentsFillAsManyPlaceholdersAsThereAre) {
    m_lang.open(m_folder.write("x.ini", "[MAIN]\nRunSummary=%s and %s\\n%S\n"));
    // Only the first "%s" gets the one argument; the second stays, and "%S" is not a placeholder.
    EXPECT_EQ(m_lang.textWith("MAIN", "RunSummary", {"x"}), "x and %s\n%S");
    EXPECT_EQ(m_lang.textWith("MAIN", "Done", {"x"}), "Done");
}

TEST_F(LangIniTest, ArgumentKeepsItsBackslashN) {
    // The backslash-n inside the argument stays literal; only the template's own breaks are
    // converted.
    EXPECT_EQ(m_lang.textWith("MAIN", "FileNotExists", {R"(C:\new\x.wav)"}),
              R"(File "C:\new\x.wav" does not exists!)");
}

// The lookup by section and key alone: the file's text where it has one, the caption
// table's built-in text otherwise, nothing for a key the table lacks.
TEST_F(LangIniTest, TextFallsBackToTheTableAndKnowsOnlyItsKeys) {
    EXPECT_EQ(m_lang.textWith("MAIN", "OverwritePrompt", {"/music/a.wav"}),
              "File \"/music/a.wav\" already exists!\nDo you wish to overwrite it?");
    m_lang.open(m_folder.write("German.ini", "[main]\n"
                                             "done = Fertig\n"
                                             "Abort=\n"
                                             "RunSummary=%s|%s|%s\n"
                                             "Invented=Erfunden\n"));
    EXPECT_EQ(m_lang.text("main", "DONE"), "Fertig");
    // An empty value in the file falls back to the table's text, just as a missing key does.
    EXPECT_EQ(m_lang.text("MAIN", "Abort"), "Abort");
    EXPECT_EQ(m_lang.text("MAIN", "Error"), "Error!");
    EXPECT_EQ(m_lang.text("INPUT_OUTPUT", "SelectDirectory"), "Select directory");
    // A key the file has but the table lacks gives an empty text.
    EXPECT_EQ(m_lang.text("MAIN", "Invented"), "");
    EXPECT_EQ(m_lang.text("ID3TAG", "Done"), "");
    // Arguments go in turn and keep their own "%s" and backslash-n.
    EXPECT_EQ(m_lang.textWith("MAIN", "RunSummary", {"a%s", R"(C:\new)"}), R"(a%s|C:\new|%s)");
}

TEST_F(LangIniTest, ProgramSettingsFileAsSourceGivesDefaults) {
    // A file without the language keys acts as no file: every lookup gives the default.
    m_lang.open(m_folder.write("brevlin.ini", "[MAIN]\nMode=Expert\nLameExe=/usr/bin/lame\n"));
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "Abort", "Abort"), "Abort");
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "Done", "Done"), "Done");
}

TEST_F(LangIniTest, OpeningAnotherFileReplacesTheSource) {
    m_lang.open(m_folder.write("a.ini", "[MAIN]\nDone=A\n"));
    m_lang.open(m_folder.write("b.ini", "[MAIN]\nDone=B\n"));
    EXPECT_EQ(m_lang.path(), m_folder.file("b.ini"));
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "Done", "Done"), "B");
    // After close the path is empty and lookups give the defaults again.
    m_lang.close();
    EXPECT_EQ(m_lang.path(), "");
    EXPECT_EQ(m_lang.GetLangStr("MAIN", "Done", "Done"), "Done");
}

} // namespace
