#include "i18n/caption_table.h"
#include "util/ini_file.h"

#include "temp_folder.h"

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>

namespace {

const std::string LangSource = BREVLIN_LANG_SOURCE_DIR;

std::string upper(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++count;
    return count;
}

// Every (section, key) of a language file, upper-cased, with its value as read.
std::map<std::pair<std::string, std::string>, std::string> keysOf(const std::string& path) {
    const IniFile ini(path);
    std::map<std::pair<std::string, std::string>, std::string> keys;
    for (const std::string& section : ini.sectionNames())
        for (const std::string& key : ini.keyNames(section))
            keys[{upper(section), upper(key)}] = ini.readString(section, key, "");
    return keys;
}

TEST(CaptionTable, EnglishFileIsGeneratedFromTheTable) {
    const std::string path = LangSource + "/English.ini";
    const std::string expected = CaptionTable::englishLanguageFile();
    // BREVLIN_UPDATE_LANG=1 rewrites the shipped file after the table changed.
    if (std::getenv("BREVLIN_UPDATE_LANG"))
        std::ofstream(path, std::ios::binary) << expected;
    EXPECT_EQ(TempFolder::read(path), expected)
        << "English.ini differs from the caption table; run i18n_tests with "
           "BREVLIN_UPDATE_LANG=1 to regenerate it";
}

TEST(CaptionTable, EnglishFileReadsBackEveryDefault) {
    const IniFile english(LangSource + "/English.ini");
    EXPECT_EQ(english.readString("INFO", "LangName", ""), "English");
    for (const CaptionEntry& entry : CaptionTable::entries()) {
        // Profile reads trim values, so a built-in text's leading blank is not stored.
        const std::string stored =
            QString::fromStdString(entry.defaultText).trimmed().toStdString();
        EXPECT_EQ(english.readString(entry.section, entry.key, "<missing>"), stored)
            << entry.section << "/" << entry.key;
    }
}

TEST(CaptionTable, KeysAreUniqueAndCompleteAndEveryCaptionHasATarget) {
    std::set<std::pair<std::string, std::string>> seen;
    const auto& sections = CaptionTable::sections();
    for (const CaptionEntry& entry : CaptionTable::entries()) {
        EXPECT_TRUE(seen.insert({entry.section, upper(entry.key)}).second)
            << "duplicate " << entry.section << "/" << entry.key;
        EXPECT_NE(std::find(sections.begin(), sections.end(), entry.section), sections.end());
        const bool applied =
            entry.kind == CaptionKind::Caption || entry.kind == CaptionKind::ComboItem;
        EXPECT_EQ(applied, !entry.targets.empty()) << entry.key;
        EXPECT_FALSE(entry.defaultText.empty()) << entry.key;
    }
    // Every tab section names its page through "Caption".
    for (const std::string& section : sections)
        EXPECT_EQ(CaptionTable::find(section, "caption") != nullptr, section != "MAIN") << section;
}

TEST(CaptionTable, LookupIgnoresLetterCase) {
    EXPECT_EQ(CaptionTable::defaultText("main", "overwriteprompt"),
              "File \"%s\" already exists!\\nDo you wish to overwrite it?");
    EXPECT_EQ(CaptionTable::defaultText("LAME_EXPERT_BASIC", "cbvbrquality2"), "2 - recomm.");
    EXPECT_EQ(CaptionTable::defaultText("MAIN", "NoSuchKey"), "");
    EXPECT_EQ(CaptionTable::defaultText("MAIN", "ErrLine"), std::string(49, '/'));
}

// Whether the table gives a caption to a main-window control of this name.
bool namesMainControl(const std::string& name) {
    for (const CaptionEntry& entry : CaptionTable::entries())
        for (const CaptionTarget& target : entry.targets)
            if (target.window == CaptionWindow::Main && upper(target.objectName) == upper(name))
                return true;
    return false;
}

// Every caption the program asks for with its names written out is in the table: by
// section (upper case, as the table names them) and key (LangIni::text and textWith,
// CaptionTable::defaultText) or by the control's name (CaptionApplier::builtInText). A
// misspelt or forgotten key would show an empty text in whichever window reaches it,
// perhaps only on a rare path.
TEST(CaptionTable, ProgramAsksOnlyForCaptionsOfTheTable) {
    const std::regex byKey(
        R"re((?:\.|->|::)(?:text|textWith|defaultText)\(\s*"([A-Z][A-Z0-9_]*)"\s*,\s*"([^"]*)")re");
    const std::regex byControl(R"re(builtInText\(\s*"([^"]*)"\s*\))re");
    // A conversion run's texts (RunCaptions) are keys of the "MAIN" section.
    const std::regex byRunKey(R"re(captions\.text\(\s*"([A-Za-z0-9_]+)"\s*[,)])re");
    std::set<std::string> asked;
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(BREVLIN_PROGRAM_SOURCE_DIR)) {
        const std::string extension = file.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string name = file.path().filename().string();
        const std::string source = TempFolder::read(file.path().string());
        for (std::sregex_iterator at(source.begin(), source.end(), byKey), end; at != end; ++at) {
            const std::string section = (*at)[1];
            const std::string key = (*at)[2];
            asked.insert(section + "/" + key);
            EXPECT_NE(CaptionTable::find(section, key), nullptr)
                << name << " asks for " << section << "/" << key;
        }
        for (std::sregex_iterator at(source.begin(), source.end(), byRunKey), end; at != end;
             ++at) {
            asked.insert("MAIN/" + (*at)[1].str());
            EXPECT_NE(CaptionTable::find("MAIN", (*at)[1]), nullptr)
                << name << " asks for the run's text MAIN/" << (*at)[1];
        }
        for (std::sregex_iterator at(source.begin(), source.end(), byControl), end; at != end;
             ++at) {
            asked.insert((*at)[1]);
            EXPECT_TRUE(namesMainControl((*at)[1])) << name << " asks for the control " << (*at)[1];
        }
    }
    // The walk itself must have found the callers.
    EXPECT_TRUE(asked.count("MAIN/Module")) << "no caller of LangIni::text found";
    EXPECT_TRUE(asked.count("tsInOut")) << "no caller of CaptionApplier::builtInText found";
    EXPECT_TRUE(asked.count("MAIN/OverwritePrompt")) << "no caller of RunCaptions::text found";
}

// The shipped translations: the same keys as English.ini, nothing empty, and the
// placeholders, line breaks and accelerator marks of the English texts kept.
TEST(CaptionTable, TranslationsHoldEveryEnglishKey) {
    const auto english = keysOf(LangSource + "/English.ini");
    const std::map<std::string, std::string> translations = {{"German.ini", "Deutsch"},
                                                             {"French.ini", "Français"}};
    for (const auto& [file, langName] : translations) {
        const auto translated = keysOf(LangSource + "/" + file);
        EXPECT_EQ(IniFile(LangSource + "/" + file).readString("INFO", "LangName", ""), langName);
        for (const auto& [key, value] : english) {
            const auto found = translated.find(key);
            if (found == translated.end()) {
                ADD_FAILURE() << file << " lacks " << key.first << "/" << key.second;
                continue;
            }
            const std::string& text = found->second;
            EXPECT_FALSE(text.empty()) << file << " " << key.second;
            // "%s" in the shell entry's text stands for the program's name.
            const bool nameMayBeValue = key.second == "OPENWITH";
            for (const char* mark : {"%s", "\\n", "&", "|"}) {
                if (!(nameMayBeValue && std::string(mark) == "%s")) {
                    EXPECT_EQ(countOf(text, mark), countOf(value, mark))
                        << file << " " << key.first << "/" << key.second << ": " << text;
                }
            }
            // LAME is handed the first character of these items as they are shown.
            for (const char* combo : {"CBDEEMPHASIS", "CBPRIORITY", "CBATHAATYPE"}) {
                if (key.second.rfind(combo, 0) == 0) {
                    EXPECT_EQ(text.front(), value.front()) << file << " " << key.second;
                }
            }
        }
        for (const auto& [key, value] : translated)
            EXPECT_TRUE(english.count(key)) << file << " has the unknown key " << key.second;
    }
}

} // namespace
