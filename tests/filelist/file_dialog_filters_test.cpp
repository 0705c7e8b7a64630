/*
 * Checks the file dialog filter texts: the built-in ones used before a language file is read,
 * those InitFilters takes from the [MAIN] section of a language file, and toQtFilter, which turns
 * the "description|masks|description|masks" form into Qt's name filter string. Masks within one
 * pair are separated by semicolons.
 */
#include "filelist/file_dialog_filters.h"
#include "util/ini_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

// The two literals join into one string, so the break falls inside "*.m4a".
const char* const Masks = "*.wav;*.pcm;*.aif;*.aiff;*.raw;*.mp3;*.mp2;*.mp1;*.flac;*.ogg;*.opus;*."
                          "m4a;*.m4b;*.aac;*.wma;*.wv";

TEST(FileDialogFilters, BuiltInFiltersBeforeAnyLanguageFile) {
    const auto filters = FileDialogFilters::builtInFilters();
    EXPECT_EQ(filters.open, std::string("All supported files|") + Masks);
    EXPECT_EQ(filters.openList, "File list (*.LST)|*.lst");
    EXPECT_EQ(filters.saveList, "File list (*.LST)|*.lst");
    EXPECT_EQ(filters.listExt, "lst");
}

TEST(FileDialogFilters, InitFiltersFromLanguageFile) {
    struct Case {
        const char* mainSection;
        std::string open;
    };
    // Traced: numbered OpenDialogFilter keys each add their value and one "|", skipping missing
    // numbers (0 and 2 are both read); a value already ending in "|" gets no second one, and key
    // 21 is ignored while 20 is read. With no key, the built-in text is used with its formats
    // named in the description.
    const Case cases[] = {
        {"", std::string("All supported files (WAV, MP3, MP2, MP1, ...)|") + Masks},
        {"OpenDialogFilter0=Wave|*.wav\nOpenDialogFilter2=MP3|*.mp3\n", "Wave|*.wav|MP3|*.mp3|"},
        {"OpenDialogFilter20=Last|*.x\nOpenDialogFilter21=Ignored|*.y\n", "Last|*.x|"},
        {"OpenDialogFilter0=A|*.a|\nOpenDialogFilter1=B|*.b\n", "A|*.a|B|*.b|"},
        {"OpenDialogFilter0=\n", "|"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        IniFile ini(folder.write("German.ini", std::string("[MAIN]\n") + c.mainSection));
        const auto filters = FileDialogFilters::InitFilters(ini);
        EXPECT_EQ(filters.open, c.open) << c.mainSection;
        EXPECT_EQ(filters.openList, "File list (*.LST)|*.lst");
        EXPECT_EQ(filters.listExt, "lst");
    }
}

TEST(FileDialogFilters, ListDialogTextsFromLanguageFile) {
    TempFolder folder;
    IniFile ini(folder.write(
        "German.ini", "[MAIN]\nOpenDialogFL=Liste|*.lst\nSaveDialogFL=Liste speichern|*.lst\n"
                      "FLExt=lst2\n"));
    const auto filters = FileDialogFilters::InitFilters(ini);
    EXPECT_EQ(filters.openList, "Liste|*.lst");
    EXPECT_EQ(filters.saveList, "Liste speichern|*.lst");
    EXPECT_EQ(filters.listExt, "lst2");
}

// Each pair becomes the description with its masks in parentheses, blank-separated, and pairs are
// joined by ";;". A trailing parenthesis of masks in the description is replaced, so "(*.LST)"
// shows as "(*.lst)"; a parenthesis of other words stays and the masks follow it.
TEST(FileDialogFilters, ToQtFilter) {
    const std::pair<std::string, std::string> cases[] = {
        {"File list (*.LST)|*.lst", "File list (*.lst)"},
        {"Wave|*.wav|MP3|*.mp3;*.mp2|", "Wave (*.wav);;MP3 (*.mp3 *.mp2)"},
        // A description that names its masks shows them once, as the dialog matches them.
        {"WAV files (*.wav)|*.wav|MP2 and MP1 files (*.mp2, *.mp1)|*.mp2;*.mp1",
         "WAV files (*.wav);;MP2 and MP1 files (*.mp2 *.mp1)"},
        {"All supported files (WAV, MP3, ...)|*.wav;*.mp3",
         "All supported files (WAV, MP3, ...) (*.wav *.mp3)"},
        {"(*.wav)|*.wav", "(*.wav)"},
        {"|", ""},
        {"", ""},
    };
    for (const auto& [filter, qt] : cases)
        EXPECT_EQ(FileDialogFilters::toQtFilter(filter), qt) << filter;
}

} // namespace
