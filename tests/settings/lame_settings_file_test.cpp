/*
 * Tests how a LameSettings record is saved to and loaded from an INI-style file by
 * SaveLameSettings and LoadLameSettings. Whole written files are compared against DefaultFile, and
 * records filled by RandomFill through forEachLameField are saved and loaded back again.
 * Hand-written files go through runLoadCases, which starts each case from startingRecord and
 * expects the missingKeyValues changes plus the case's own change. Other tests save into existing
 * files and check that their foreign lines stay, and check that saves into read-only places fail
 * inside a child process that drops root.
 */
#include "settings/lame_settings_file.h"

#include "settings/lame_settings_fields.h"
#include "temp_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The whole file the program writes from scratch with the default settings.
const char* const DefaultFile = R"([GENERAL]
Mode=Simple
CLParams=Encoding
[SIMPLE]
Target=Quality
EncodingAlgorithm=1
Bitrate=192
CBR=0
Quality=8
VBRAlgorithm=1
Mono=0
[EXPERT_BASIC]
SettingsType=Preset
BitrateFB=192
Preset=1
BitrateType=VBR
UseVbrQuality=1
VBRQuality=2
UseVBRMinMax=0
VBRMinBitrate=5
VBRMaxBitrate=1
EnforceMinBitrate=0
BitrateABR=192
BitrateCBR=3
ChannelMode=Auto
AlgorithmQuality=10
VBRTag=0
VBRAlgorithm=0
[EXPERT_ADVANCED]
UserParams=
UseOnlyUserParams=0
DisableBitR=0
ISO=0
UseDeEmphasis=0
DeEmphasis=0
RGMode=Auto
CRC=0
Copyright=0
Original=1
Scaling=0
ScalingVal=
ScalingL=0
ScalingLVal=
ScalingR=0
ScalingRVal=
RawPCM=0
InputFreq=1
InputBitwidth=2
DownmixToMono=0
LAMEPriority=5
DisableMMX=0
Disable3DNow=0
DisableSSE=0
DisableWritingWAVHeader=0
SwapBytes=0
UsePseudoSubstep=0
PseudoSubstep=0
Filters=Auto
UseLFilter=0
LFilterVal=
UseLFilterWidth=0
LFilterWidthVal=
UseHFilter=0
HFilterVal=
UseHFilterWidth=0
HFilterWidthVal=
UseOutputFreq=0
OutputFreq=1
DisableATH=0
ATHSBOnly=0
OnlyATH=0
UseATHType=0
ATHType=2
LowersATH=0
LowersATHVal=0
UseATHAAType=0
ATHAAType=0
UseATHAASensitivity=0
ATHAASensitivity=0
ExpX=0
ExpXN=
ExpXM=
ExpY=0
ExpZ=0
ExpZN=
NoShort=0
UseShort=0
OnlyShort=0
DisableTemporal=0
MSCriterion=0
MSTuning=0
MSTuningVal=
UseICMasking=0
ICMaskingVal=
NsBass=0
NsBassVal=
NsAlto=0
NsAltoVal=
NsTreble=0
NsTrebleVal=
NsSfb21=0
NsSfb21Val=
SBThreshold=0
SBThresholdX=
SBThresholdY=
)";

// std::getline splits on '\n' only, so a final newline yields no empty last line and a '\r' stays
// at the end of its line; empty text gives an empty vector.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Saving to a path that does not exist yet must produce exactly DefaultFile, byte for byte and in
// key order.
TEST(SaveLameSettings, FileFromScratchHoldsEveryKeyInOrder) {
    TempFolder folder;
    const std::string path = folder.file("default.ini");
    ASSERT_TRUE(SaveLameSettings(path, LameSettings()));
    const std::string written = TempFolder::read(path);
    EXPECT_EQ(written, DefaultFile);
    // Section headers hold no '=', so every line with one is a key, including empty-valued ones
    // such as "UserParams="; 101 matches the field count that forEachLameField visits in
    // FieldTableHoldsEveryKeyOnce.
    int keys = 0;
    for (const auto& line : linesOf(written))
        keys += line.find('=') != std::string::npos;
    EXPECT_EQ(keys, 101);
}

// Fills every field with a random value a file can hold.
class RandomFill {
public:
    // The engine is held by reference, so RandomFill objects made one after another from the same
    // engine continue one sequence instead of restarting it; the engine must outlive the visitor.
    explicit RandomFill(std::mt19937& random) : m_random(random) {}

    void operator()(const LameFieldKey&, bool& flag) { flag = pick(0, 1); }
    void operator()(const LameFieldKey&, ListIndex& list) {
        // uniform_int_distribution includes both bounds, so a list with count 11 yields indexes 0
        // through 10, each a valid index.
        list.setIndex(pick(0, list.list().count - 1));
    }
    void operator()(const LameFieldKey&, SliderPosition& slider) {
        slider.setPosition(pick(slider.minimum(), slider.maximum()));
    }
    void operator()(const LameFieldKey&, SpinNumber& spin) {
        spin.setValue(pick(spin.minimum(), spin.maximum()));
    }
    // Texts as a file reads them back: no blanks at either end, no control characters.
    void operator()(const LameFieldKey&, std::string& text) {
        // The pieces mix characters that matter in INI text (=, ;, brackets, quotes, backslash)
        // with non-ASCII byte sequences and single and double blanks, so inner blanks and special
        // characters must survive a round trip.
        static const std::vector<std::string> pieces = {
            "a", "Z", "7", "-",  " ",        "  ",           "=",        ";", "[", "]", "\"", "'",
            ",", ".", "$", "\\", "\xc3\xa9", "\xe2\x82\xac", "--preset", "x"};
        text.clear();
        // A length of 0 gives an empty text, which must round-trip as well.
        const int length = pick(0, 12);
        for (int i = 0; i < length; ++i)
            text += pieces[static_cast<std::size_t>(pick(0, static_cast<int>(pieces.size()) - 1))];
        // Only ' ' is trimmed because no piece holds any other whitespace; for example pieces " ",
        // "a", "  " give " a  ", which ends as "a".
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        while (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
    }
    // Every field type not matched above (the choice enums) lands here; the exact non-template
    // overloads win for bool, ListIndex, SliderPosition, SpinNumber and std::string, so only
    // choices reach ChoiceTable<Choice>::options.
    template <class Choice> void operator()(const LameFieldKey&, Choice& choice) {
        const auto& options = ChoiceTable<Choice>::options;
        choice = options[pick(0, static_cast<int>(std::size(options)) - 1)].value;
    }

private:
    // A fresh distribution per call holds only the bounds; the sequence lives in the shared
    // engine.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    std::mt19937& m_random;
};

TEST(LameSettingsFile, RandomRecordsRoundTrip) {
    TempFolder folder;
    // A fixed seed makes every run repeat exactly, and the failure message names the run and
    // prints the file that broke it.
    std::mt19937 random(20261215);
    const std::string path = folder.file("round.ini");
    for (int run = 0; run < 60; ++run) {
        LameSettings saved;
        forEachLameField(RandomFill(random), saved);
        // Every other run saves over the previous file, so replaced keys are covered too.
        if (run % 2 == 0)
            ::unlink(path.c_str());
        ASSERT_TRUE(SaveLameSettings(path, saved));
        LameSettings loaded;
        // loaded is filled with other random values before loading, so a field the loader leaves
        // untouched would differ from saved instead of matching by chance.
        forEachLameField(RandomFill(random), loaded);
        ASSERT_TRUE(LoadLameSettings(path, loaded));
        ASSERT_EQ(loaded, saved) << "run " << run << "\n" << TempFolder::read(path);
    }
}

// Each case saves typed as UserParams and loads it back: quotes come back unchanged, an embedded
// newline comes back as a blank, and surrounding blanks are trimmed.
TEST(LameSettingsFile, TextsThatAFileWouldBend) {
    struct Case {
        const char* typed;
        const char* readBack;
    };
    const Case cases[] = {
        {"\"quoted all through\"", "\"quoted all through\""},
        {"'x' -y 'z'", "'x' -y 'z'"},
        {"\"\"", "\"\""},
        {"--tt \"a b\"", "--tt \"a b\""},
        {"two\nlines", "two lines"},
        {"  --quiet  ", "--quiet"}, // values are trimmed on reading
    };
    TempFolder folder;
    for (const auto& c : cases) {
        LameSettings settings;
        settings.EXPERT_ADVANCED.UserParams = c.typed;
        // The same path is used for every case and unlinked at the end, so each case saves from
        // scratch.
        const std::string path = folder.file("texts.ini");
        ASSERT_TRUE(SaveLameSettings(path, settings));
        LameSettings loaded;
        LoadLameSettings(path, loaded);
        EXPECT_EQ(loaded.EXPERT_ADVANCED.UserParams, c.readBack) << c.typed;
        // SBThresholdY is the last key written, so it must still load empty whatever text came
        // before it.
        EXPECT_EQ(loaded.EXPERT_ADVANCED.SBThresholdY, "") << "no line of its own";
        ::unlink(path.c_str());
    }
}

// The value and the entry text of a spin field can disagree: setText("abc") leaves the value at
// 250, the file must hold 250, and loading rebuilds the text as "250" from that value.
TEST(SaveLameSettings, StoresTheSpinValueNotTheEntryText) {
    TempFolder folder;
    LameSettings settings;
    settings.EXPERT_BASIC.BitrateABR.setValue(250);
    settings.EXPERT_BASIC.BitrateABR.setText("abc");
    const std::string path = folder.file("spin.ini");
    ASSERT_TRUE(SaveLameSettings(path, settings));
    EXPECT_NE(TempFolder::read(path).find("\nBitrateABR=250\n"), std::string::npos);
    LameSettings loaded;
    LoadLameSettings(path, loaded);
    EXPECT_EQ(loaded.EXPERT_BASIC.BitrateABR.value(), 250);
    EXPECT_EQ(loaded.EXPERT_BASIC.BitrateABR.text(), "250");
}

// content is the whole file text. expectedChange edits the expected record after missingKeyValues
// has been applied, and an empty lambda means the file changes nothing else.
struct LoadCase {
    std::string content;
    std::function<void(LameSettings&)> expectedChange; // applied to the settings before
};

// Starts every case from the same non-default record, so that "unchanged" shows.
LameSettings startingRecord() {
    // Seed 7 is fixed so that every case starts from the same record. The assignments after it
    // give the fields that the cases check non-default values, so a load that resets them shows;
    // for example Mode is Expert here but Simple when its key is missing. setText("abc") makes
    // BitrateABR's text differ from its value, so loading's rebuild of the text shows too.
    LameSettings s;
    std::mt19937 random(7);
    forEachLameField(RandomFill(random), s);
    s.GENERAL.Mode = ModeChoice::Expert;
    s.GENERAL.CLParams = CLParamsChoice::Decoding;
    s.SIMPLE.Target = TargetChoice::Bitrate;
    s.SIMPLE.CBR = true;
    s.EXPERT_BASIC.UseVBRQuality = true;
    s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::D;
    s.EXPERT_BASIC.BitrateABR.setText("abc");
    s.EXPERT_ADVANCED.RGMode = RGModeChoice::D;
    s.EXPERT_ADVANCED.UserParams = "--old";
    s.EXPERT_ADVANCED.UseOnlyUserParams = true;
    return s;
}

// What loading any file does to the five keys with a value for a missing key, and to
// the spin fields' entry texts.
void missingKeyValues(LameSettings& s) {
    s.GENERAL.Mode = ModeChoice::Simple;
    s.GENERAL.CLParams = CLParamsChoice::Encoding;
    s.SIMPLE.Target = TargetChoice::Quality;
    s.EXPERT_ADVANCED.UserParams.clear();
    s.EXPERT_ADVANCED.UseOnlyUserParams = false;
    // Setting the value to itself rewrites the entry text from the number, replacing
    // startingRecord's "abc". Only BitrateABR needs this because every other spin field was filled
    // with setValue, which writes matching text.
    s.EXPERT_BASIC.BitrateABR.setValue(s.EXPERT_BASIC.BitrateABR.value());
}

// Every case must return true, even for empty or garbage files. expected is built from the
// starting record, then the missing-key values, then the case's own change, so any other field the
// load touches fails the comparison. folder.write reuses "case.ini" and overwrites it each time.
void runLoadCases(const std::vector<LoadCase>& cases) {
    TempFolder folder;
    for (const auto& c : cases) {
        LameSettings loaded = startingRecord();
        LameSettings expected = loaded;
        missingKeyValues(expected);
        c.expectedChange(expected);
        const std::string path = folder.write("case.ini", c.content);
        EXPECT_TRUE(LoadLameSettings(path, loaded)) << c.content;
        EXPECT_EQ(loaded, expected) << c.content;
    }
}

// These cases show that matching ignores case and surrounding blanks, and that a first letter is
// enough ("v" gives VBR, "m" gives M). A whole word wins only when it matches exactly: "auto "
// gives Auto, while "Autox" falls back to its "A". Unknown letters and empty values land on a
// result fixed for each key, as listed case by case. A present but empty Mode gives Expert, while
// a missing one gives Simple.
TEST(LoadLameSettings, ChoiceWords) {
    runLoadCases({
        {"[GENERAL]\nMode=expert\n", [](LameSettings& s) { s.GENERAL.Mode = ModeChoice::Expert; }},
        {"[GENERAL]\nMode=\n", [](LameSettings& s) { s.GENERAL.Mode = ModeChoice::Expert; }},
        {"[GENERAL]\nMode=s\n", [](LameSettings&) {}},
        {"[GENERAL]\nCLParams=\n",
         [](LameSettings& s) { s.GENERAL.CLParams = CLParamsChoice::Decoding; }},
        {"[GENERAL]\nCLParams= e\n", [](LameSettings&) {}},
        {"[SIMPLE]\nTarget=\n", [](LameSettings& s) { s.SIMPLE.Target = TargetChoice::Bitrate; }},
        {"[SIMPLE]\nTarget=quality\n", [](LameSettings&) {}},
        {"[EXPERT_BASIC]\nSettingsType=Free\n",
         [](LameSettings& s) { s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::FB; }},
        {"[EXPERT_BASIC]\nSettingsType=\n",
         [](LameSettings& s) { s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Preset; }},
        {"[EXPERT_BASIC]\nSettingsType=custom\n",
         [](LameSettings& s) { s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom; }},
        {"[EXPERT_BASIC]\nBitrateType=v\n",
         [](LameSettings& s) { s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::VBR; }},
        {"[EXPERT_BASIC]\nBitrateType=abr\n",
         [](LameSettings& s) { s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::ABR; }},
        {"[EXPERT_BASIC]\nBitrateType=x\n",
         [](LameSettings& s) { s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::CBR; }},
        {"[EXPERT_BASIC]\nChannelMode=Auto\n",
         [](LameSettings& s) { s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::Auto; }},
        {"[EXPERT_BASIC]\nChannelMode=x\n",
         [](LameSettings& s) { s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::Auto; }},
        {"[EXPERT_BASIC]\nChannelMode=joint\n",
         [](LameSettings& s) { s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::J; }},
        {"[EXPERT_BASIC]\nChannelMode=m\n",
         [](LameSettings& s) { s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::M; }},
        {"[EXPERT_ADVANCED]\nRGMode=Auto\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::Auto; }},
        {"[EXPERT_ADVANCED]\nRGMode=Accurate\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::A; }},
        {"[EXPERT_ADVANCED]\nRGMode=A\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::A; }},
        {"[EXPERT_ADVANCED]\nRGMode=\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::F; }},
        {"[EXPERT_ADVANCED]\nRGMode=auto \n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::Auto; }},
        {"[EXPERT_ADVANCED]\nRGMode=Autox\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::A; }},
        {"[EXPERT_ADVANCED]\nRGMode=d\n", [](LameSettings&) {}},
        {"[EXPERT_ADVANCED]\nFilters=custom\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.Filters = FiltersChoice::C; }},
        {"[EXPERT_ADVANCED]\nFilters=d\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.Filters = FiltersChoice::D; }},
        {"[EXPERT_ADVANCED]\nFilters=x\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.Filters = FiltersChoice::Auto; }},
    });
}

// These cases show the numeric rules: values outside the range are clamped (Bitrate 999 gives 320,
// -0x10 gives 8, Quality 0 gives 1). A '$' prefix reads hex, so $A0 gives 160. Trailing text or
// overflow rejects the value and leaves the field as it was. For flags, 0 and 0x0 give false,
// while 2 and "yes" leave the starting true. Sections, keys and surrounding quotes are matched
// without regard to case.
TEST(LoadLameSettings, NumbersAndFlags) {
    runLoadCases({
        {"[SIMPLE]\nBitrate=999\n", [](LameSettings& s) { s.SIMPLE.Bitrate.setPosition(320); }},
        {"[SIMPLE]\nBitrate=-0x10\n", [](LameSettings& s) { s.SIMPLE.Bitrate.setPosition(8); }},
        {"[SIMPLE]\nBitrate=$A0\n", [](LameSettings& s) { s.SIMPLE.Bitrate.setPosition(160); }},
        {"[SIMPLE]\nBitrate=150kbps\n", [](LameSettings&) {}},
        {"[SIMPLE]\nQuality=99999999999999999999\n", [](LameSettings&) {}},
        {"[SIMPLE]\nQuality=0\n", [](LameSettings& s) { s.SIMPLE.Quality.setPosition(1); }},
        {"[SIMPLE]\nCBR=0\n", [](LameSettings& s) { s.SIMPLE.CBR = false; }},
        {"[SIMPLE]\nCBR=2\n", [](LameSettings&) {}},
        {"[SIMPLE]\nCBR=yes\n", [](LameSettings&) {}},
        {"[SIMPLE]\nCBR=0x0\n", [](LameSettings& s) { s.SIMPLE.CBR = false; }},
        {"[EXPERT_BASIC]\nUseVbrQuality=0\n",
         [](LameSettings& s) { s.EXPERT_BASIC.UseVBRQuality = false; }},
        {"[expert_basic]\nusevbrquality=\"0\"\n",
         [](LameSettings& s) { s.EXPERT_BASIC.UseVBRQuality = false; }},
        {"[EXPERT_BASIC]\nPreset=7\nAlgorithmQuality=-1\n",
         [](LameSettings& s) {
             // Out-of-range list indexes take the list's default rather than the nearest end:
             // Preset 7 gives 1, and AlgorithmQuality -1 gives 10.
             s.EXPERT_BASIC.Preset.setIndex(1);
             s.EXPERT_BASIC.AlgorithmQuality.setIndex(10);
         }},
        {"[EXPERT_ADVANCED]\nOutputFreq=9\nLAMEPriority=0\n",
         [](LameSettings& s) {
             // SamplingFrequency has 9 items, so index 9 is out of range and falls back to the
             // default 1; priority 0 is in range and is kept.
             s.EXPERT_ADVANCED.OutputFreq.setIndex(1);
             s.EXPERT_ADVANCED.LAMEPriority.setIndex(0);
         }},
        {"[EXPERT_BASIC]\nBitrateABR=999\nBitrateFB=7\n",
         [](LameSettings& s) {
             // Spin fields clamp on load, unlike SpinNumber::setText: 999 gives the maximum 310
             // and 7 gives the minimum 8.
             s.EXPERT_BASIC.BitrateABR.setValue(310);
             s.EXPERT_BASIC.BitrateFB.setValue(8);
         }},
        {"[EXPERT_ADVANCED]\nATHAASensitivity=-42\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.ATHAASensitivity.setValue(-42); }},
        {"[EXPERT_ADVANCED]\nUseOnlyUserParams=yes\n", [](LameSettings&) {}},
        {"[EXPERT_ADVANCED]\nUseOnlyUserParams=1\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.UseOnlyUserParams = true; }},
    });
}

// Damaged input still loads with success. For duplicate keys the first one wins, even over a
// repeated section in other case. CRLF lines, blanks around '=', quotes and control characters at
// the ends of values are all tolerated, and each key counts only in its own section.
TEST(LoadLameSettings, DamagedAndOddFiles) {
    const std::string longValue(10000, 'v');
    runLoadCases({
        {"", [](LameSettings&) {}},
        {std::string("\x00\xff\xfe garbage \x01\x02[[[]]]==\n\r\n=\n[\n]\n", 31),
         [](LameSettings&) {}},
        {"[SIMPLE]\nBitrate=100\nBitrate=200\n[simple]\nBitrate=300\n",
         [](LameSettings& s) { s.SIMPLE.Bitrate.setPosition(100); }},
        {"[sImPlE]\nbItRaTe = 64 \n", [](LameSettings& s) { s.SIMPLE.Bitrate.setPosition(64); }},
        {"[GENERAL]\r\nMODE=Expert\r\nclparams=Decoding\r\n",
         [](LameSettings& s) {
             s.GENERAL.Mode = ModeChoice::Expert;
             s.GENERAL.CLParams = CLParamsChoice::Decoding;
         }},
        {"[EXPERT_ADVANCED]\nUserParams= \t--quiet \x01\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.UserParams = "--quiet"; }},
        {"[EXPERT_ADVANCED]\nUserParams=\"  -S  \"\n",
         [](LameSettings& s) { s.EXPERT_ADVANCED.UserParams = "-S"; }},
        {"[EXPERT_ADVANCED]\nUserParams=" + longValue + "\nNsBassVal=" + longValue + "\n",
         [](LameSettings& s) {
             // A 10000-character value is cut to 2047 characters, the same for a command text and
             // a plain text key.
             s.EXPERT_ADVANCED.UserParams = std::string(2047, 'v');
             s.EXPERT_ADVANCED.NsBassVal = std::string(2047, 'v');
         }},
        {"[SIMPLE]\nMono=1\n[EXPERT_BASIC]\nMono=0\n",
         [](LameSettings& s) { s.SIMPLE.Mono = true; }},
        {"[SIMPLE]\nVBRAlgorithm=2\n", [](LameSettings& s) { s.SIMPLE.VBRAlgorithm.setIndex(2); }},
        {"[EXPERT_BASIC]\nVBRAlgorithm=2\n",
         [](LameSettings& s) { s.EXPERT_BASIC.VBRAlgorithm.setIndex(2); }},
    });
}

// A file that does not exist counts as a successful load; the record gets the missing-key values,
// and the spin text is rebuilt from the value.
TEST(LoadLameSettings, MissingFileTakesTheMissingKeyValues) {
    TempFolder folder;
    LameSettings loaded = startingRecord();
    LameSettings expected = loaded;
    missingKeyValues(expected);
    EXPECT_TRUE(LoadLameSettings(folder.file("no such file.ini"), loaded));
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(loaded.GENERAL.Mode, ModeChoice::Simple);
    EXPECT_EQ(loaded.EXPERT_BASIC.BitrateABR.text(),
              std::to_string(loaded.EXPERT_BASIC.BitrateABR.value()));
}

// Whether every line of `original` still stands in `result`, in the same order.
bool keepsEveryLine(const std::string& original, const std::string& result) {
    // A greedy subsequence check: one pass over result advances through original whenever the next
    // wanted line appears, skipping inserted lines. An empty original is always kept.
    const auto kept = linesOf(original);
    const auto now = linesOf(result);
    std::size_t next = 0;
    for (const auto& line : now)
        if (next < kept.size() && line == kept[next])
            ++next;
    return next == kept.size();
}

TEST(SaveLameSettings, KeepsForeignSectionsAndComments) {
    TempFolder folder;
    // The first 67 characters of before run through "Extra=keep me\n", so the check at the end
    // requires the new SIMPLE keys to be added after that line and nothing to be inserted before
    // it.
    const std::string before = "; my presets\n[FOREIGN]\nx=1\n\n[SIMPLE]\n; tuned by hand\n"
                               "Extra=keep me\n\n[Other]\ny = 2 \n";
    const std::string path = folder.write("mixed.ini", before);
    LameSettings settings;
    settings.SIMPLE.Bitrate.setPosition(256);
    ASSERT_TRUE(SaveLameSettings(path, settings));
    const std::string after = TempFolder::read(path);
    EXPECT_TRUE(keepsEveryLine(before, after)) << after;
    EXPECT_EQ(after.substr(0, 67), before.substr(0, 67)) << after;
    LameSettings loaded;
    LoadLameSettings(path, loaded);
    // Foreign sections, comments and the unknown Extra key must not disturb loading the saved
    // record.
    EXPECT_EQ(loaded, settings);
}

// An existing lower-case key is rewritten in place with its canonical spelling ("bitrate=100"
// becomes "Bitrate=192"), and the comment stays after it. Missing SIMPLE keys follow, starting
// with Target, and keep the file's CRLF line ends.
TEST(SaveLameSettings, ReplacesKeysWhereTheyStand) {
    TempFolder folder;
    const std::string path = folder.write("old.ini", "[simple]\r\nbitrate=100\r\n; note\r\n");
    LameSettings settings;
    ASSERT_TRUE(SaveLameSettings(path, settings));
    const std::string after = TempFolder::read(path);
    const std::string expected = "[simple]\r\nBitrate=192\r\n; note\r\nTarget=Quality\r\n";
    EXPECT_EQ(after.substr(0, expected.size()), expected) << after;
}

TEST(SaveLameSettings, MissingFolderFails) {
    TempFolder folder;
    // The save must not create the missing "none" folder.
    EXPECT_FALSE(SaveLameSettings(folder.file("none/x.ini"), LameSettings()));
}

// Runs a save in a child process that is not root (root may write anywhere) and
// returns its result.
bool saveAsOtherUser(const std::string& path) {
    // In the child, the group is set before the user, because once setuid drops root the process
    // can no longer change its group. Exit code 2 marks a failed drop. _exit leaves the child
    // without running the test framework's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(SaveLameSettings(path, LameSettings()) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only a normal exit with status 0 counts as a successful save; a signal or codes 1 and 2 give
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A save must fail when the folder is read-only even though the file itself is writable, and also
// when the file is read-only inside a writable folder. In both cases the old text must survive
// unchanged.
TEST(SaveLameSettings, ReadOnlyPlacesFailAndKeepTheOldFile) {
    const std::string old = "[SIMPLE]\nBitrate=100\n";
    {
        TempFolder folder;
        const std::string path = folder.write("ro-folder.ini", old);
        ::chmod(path.c_str(), 0666);
        ::chmod(folder.path().c_str(), 0555);
        EXPECT_FALSE(saveAsOtherUser(path));
        EXPECT_EQ(TempFolder::read(path), old);
    }
    {
        TempFolder folder;
        const std::string path = folder.write("ro-file.ini", old);
        ::chmod(path.c_str(), 0444);
        ::chmod(folder.path().c_str(), 0777);
        EXPECT_FALSE(saveAsOtherUser(path));
        EXPECT_EQ(TempFolder::read(path), old);
    }
}

} // namespace
