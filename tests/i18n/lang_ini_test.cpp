#include "i18n/lang_ini.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

const char* const OverwritePrompt = R"(File "%s" already exists!\nDo you wish to overwrite it?)";

class LangIniTest : public ::testing::Test {
protected:
    void TearDown() override { LangIni::close(); }
    TempFolder m_folder;
};

TEST_F(LangIniTest, WithoutFileEveryLookupGivesTheDefault) {
    EXPECT_FALSE(LangIni::isOpen());
    EXPECT_EQ(GetLangStr("MAIN", "Done", "Done"), "Done");
    EXPECT_EQ(GetLangStrFmt("MAIN", "OverwritePrompt", OverwritePrompt, "/music/a.wav"),
              "File \"/music/a.wav\" already exists!\nDo you wish to overwrite it?");
}

TEST_F(LangIniTest, StoredTextsWinAndEmptyOrMissingValuesGiveTheDefault) {
    LangIni::open(m_folder.write("German.ini", "[main]\n"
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
        EXPECT_EQ(GetLangStr(c.section, c.key, "default"), c.expected) << c.key;
}

TEST_F(LangIniTest, FormatFillsTheFirstPlaceholderOnly) {
    LangIni::open(m_folder.write("x.ini", "[MAIN]\nTwice=%s and %s\\n%S\n"));
    EXPECT_EQ(GetLangStrFmt("MAIN", "Twice", "", "x"), "x and %s\n%S");
    EXPECT_EQ(GetLangStrFmt("MAIN", "NoPlace", "no place", "x"), "no place");
}

TEST_F(LangIniTest, ArgumentKeepsItsBackslashN) {
    EXPECT_EQ(
        GetLangStrFmt("MAIN", "FileNotExists", R"(File "%s" does not exists!)", R"(C:\new\x.wav)"),
        R"(File "C:\new\x.wav" does not exists!)");
}

TEST_F(LangIniTest, ProgramSettingsFileAsSourceGivesDefaults) {
    LangIni::open(m_folder.write("brevlin.ini", "[MAIN]\nMode=Expert\nLameExe=/usr/bin/lame\n"));
    EXPECT_EQ(GetLangStr("MAIN", "Abort", "Abort"), "Abort");
    EXPECT_EQ(GetLangStr("MAIN", "Done", "Done"), "Done");
}

TEST_F(LangIniTest, OpeningAnotherFileReplacesTheSource) {
    LangIni::open(m_folder.write("a.ini", "[MAIN]\nDone=A\n"));
    LangIni::open(m_folder.write("b.ini", "[MAIN]\nDone=B\n"));
    EXPECT_EQ(LangIni::path(), m_folder.file("b.ini"));
    EXPECT_EQ(GetLangStr("MAIN", "Done", "Done"), "B");
    LangIni::close();
    EXPECT_EQ(LangIni::path(), "");
    EXPECT_EQ(GetLangStr("MAIN", "Done", "Done"), "Done");
}

} // namespace
