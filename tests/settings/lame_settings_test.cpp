/*
 * Tests the LameSettings record itself: its built-in defaults, the field table that
 * forEachLameField walks, ResetToDefaults and equality. It also checks the range rules of
 * SpinNumber, SliderPosition and ListIndex, and the LameLists value lists against the caption
 * table.
 */
#include "i18n/caption_table.h"
#include "settings/lame_params.h"
#include "settings/lame_settings.h"
#include "settings/lame_settings_fields.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// List fields are checked by the text of the chosen item, so these expectations also pin each
// default index to its list.
TEST(LameSettings, BuiltInDefaults) {
    const LameSettings s;
    EXPECT_EQ(s.GENERAL.Mode, ModeChoice::Simple);
    EXPECT_EQ(s.GENERAL.CLParams, CLParamsChoice::Encoding);
    EXPECT_EQ(s.SIMPLE.Target, TargetChoice::Quality);
    EXPECT_EQ(s.SIMPLE.EncodingAlgorithm.text(), "Standard");
    EXPECT_EQ(s.SIMPLE.Bitrate.position(), 192);
    EXPECT_FALSE(s.SIMPLE.CBR);
    EXPECT_EQ(s.SIMPLE.Quality.position(), 8);
    EXPECT_EQ(s.SIMPLE.VBRAlgorithm.text(), "New  (faster)");
    EXPECT_FALSE(s.SIMPLE.Mono);

    const auto& b = s.EXPERT_BASIC;
    EXPECT_EQ(b.SettingsType, SettingsTypeChoice::Preset);
    EXPECT_EQ(b.Preset.text(), "Standard (~192 kbps)");
    EXPECT_EQ(b.BitrateFB.value(), 192);
    EXPECT_EQ(b.BitrateFB.text(), "192");
    EXPECT_EQ(b.BitrateType, BitrateTypeChoice::VBR);
    EXPECT_TRUE(b.UseVBRQuality);
    EXPECT_EQ(b.VBRQuality.text(), "2 - recomm.");
    EXPECT_FALSE(b.UseVBRMinMax);
    EXPECT_EQ(b.VBRMinBitrate.text(), "128");
    EXPECT_EQ(b.VBRMaxBitrate.text(), "256");
    EXPECT_FALSE(b.EnforceMinBitrate);
    EXPECT_EQ(b.BitrateABR.value(), 192);
    EXPECT_EQ(b.BitrateCBR.text(), "192");
    EXPECT_EQ(b.ChannelMode, ChannelModeChoice::Auto);
    EXPECT_EQ(b.AlgorithmQuality.text(), "Auto");
    EXPECT_EQ(b.VBRTag.text(), "Default");
    EXPECT_EQ(b.VBRAlgorithm.text(), "Auto");

    const auto& a = s.EXPERT_ADVANCED;
    EXPECT_EQ(a.UserParams, "");
    EXPECT_TRUE(a.Original);
    EXPECT_EQ(a.DeEmphasis.text(), "n = none");
    EXPECT_EQ(a.RGMode, RGModeChoice::Auto);
    EXPECT_EQ(a.InputFreq.text(), "44.1");
    EXPECT_EQ(a.InputBitwidth.text(), "16");
    EXPECT_EQ(a.LAMEPriority.text(), "LAME default");
    EXPECT_EQ(a.PseudoSubstep.text(), "0");
    EXPECT_EQ(a.Filters, FiltersChoice::Auto);
    EXPECT_EQ(a.OutputFreq.text(), "44.1");
    EXPECT_EQ(a.ATHType.text(), "2");
    EXPECT_EQ(a.LowersATHVal.value(), 0);
    EXPECT_EQ(a.ATHAAType.text(), "0 - none");
    EXPECT_EQ(a.ATHAASensitivity.value(), 0);
    EXPECT_EQ(a.ATHAASensitivity.minimum(), -100);

    // Every other flag is off and every text empty.
    int flagsOn = 0;
    int textsFilled = 0;
    // The generic lambda counts only bool and std::string fields through if constexpr; every other
    // field type compiles to nothing.
    forEachLameField(
        [&](const LameFieldKey&, const auto& field) {
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, bool>)
                flagsOn += field;
            if constexpr (std::is_same_v<Field, std::string>)
                textsFilled += !field.empty();
        },
        s);
    EXPECT_EQ(flagsOn, 2); // UseVBRQuality, Original
    EXPECT_EQ(textsFilled, 0);
}

// 101 visits and 101 distinct "section.key" strings show that no pair repeats. VBRAlgorithm
// appears in two sections, so keys are unique only together with their section.
TEST(LameSettings, FieldTableHoldsEveryKeyOnce) {
    LameSettings s;
    std::set<std::string> keys;
    int count = 0;
    forEachLameField(
        [&](const LameFieldKey& key, const auto&) {
            ++count;
            keys.insert(std::string(key.section) + "." + key.key);
        },
        s);
    EXPECT_EQ(count, 101);
    EXPECT_EQ(keys.size(), 101u);
    EXPECT_EQ(keys.count("SIMPLE.VBRAlgorithm"), 1u);
    EXPECT_EQ(keys.count("EXPERT_BASIC.VBRAlgorithm"), 1u);
}

// After the reset the record equals a fresh one except for CLParams and BitrateType, and
// BitrateABR's text is rebuilt as "192". With the default Preset setting, Expert mode then yields
// "--preset standard".
TEST(LameSettings, ResetGivesDefaultsButKeepsBitrateTypeAndView) {
    LameSettings s;
    s.GENERAL.Mode = ModeChoice::Expert;
    s.GENERAL.CLParams = CLParamsChoice::Decoding;
    s.SIMPLE.Bitrate.setPosition(64);
    s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::FB;
    s.EXPERT_BASIC.Preset.setIndex(3);
    s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::ABR;
    s.EXPERT_BASIC.BitrateABR.setText("abc");
    s.EXPERT_ADVANCED.UserParams = "--quiet";
    s.EXPERT_ADVANCED.UseOnlyUserParams = true;
    s.EXPERT_ADVANCED.LowersATHVal.setValue(40);
    s.EXPERT_ADVANCED.Original = false;

    s.ResetToDefaults();

    LameSettings expected;
    expected.GENERAL.CLParams = CLParamsChoice::Decoding;
    expected.EXPERT_BASIC.BitrateType = BitrateTypeChoice::ABR;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(s.GENERAL.Mode, ModeChoice::Simple);
    EXPECT_EQ(s.EXPERT_BASIC.BitrateABR.text(), "192");
    EXPECT_EQ(GetEncodingParams(s, false), "-V 2 --vbr-new <input_file> <output_file>");
    s.GENERAL.Mode = ModeChoice::Expert;
    EXPECT_EQ(GetEncodingParams(s, false), "--preset standard <input_file> <output_file>");
}

// Equality covers every field, down to the last text key and a spin field's entry text apart from
// its value.
TEST(LameSettings, CopiesCompareEqualAndEveryFieldCounts) {
    LameSettings original;
    LameSettings copy = original;
    EXPECT_EQ(copy, original);
    copy.EXPERT_ADVANCED.SBThresholdY = "1";
    EXPECT_NE(copy, original);
    copy = original;
    copy.EXPERT_BASIC.BitrateFB.setText("abc"); // the entry text alone counts too
    EXPECT_NE(copy, original);
    copy = original;
    copy.SIMPLE.VBRAlgorithm.setIndex(2);
    EXPECT_NE(copy, original);
}

// setText always keeps the text verbatim, but the value follows only a whole number within 8 to
// 310; otherwise it stays at 192. "500" is not clamped, a leading blank is accepted while a
// trailing one is not, and "$FF" reads as hex 255. setValue, by contrast, clamps -250 to -100 and
// rewrites the text.
TEST(SpinNumber, ValueFollowsWholeNumbersWithinTheRange) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"250", 250}, {"abc", 192},  {"500", 192},  {"8", 8},     {"7", 192},
        {"1.5", 192}, {" 300", 300}, {"300 ", 192}, {"$FF", 255}, {"", 192},
    };
    for (const auto& c : cases) {
        SpinNumber abr(8, 310, 192);
        abr.setText(c.text);
        EXPECT_EQ(abr.value(), c.value) << c.text;
        EXPECT_EQ(abr.text(), c.text);
    }
    SpinNumber sensitivity(-100, 100, 0);
    sensitivity.setValue(-250);
    EXPECT_EQ(sensitivity.value(), -100);
    EXPECT_EQ(sensitivity.text(), "-100");
    sensitivity.setValue(42);
    EXPECT_EQ(sensitivity.text(), "42");
}

// The slider clamps to its ends. The list instead falls back to its constructor default 10 for any
// index outside 0 to 10, even -1 and values beyond int range, rather than moving to the nearest
// end.
TEST(SliderAndList, OutOfRangeValues) {
    SliderPosition bitrate(8, 320, 192);
    bitrate.setPosition(999);
    EXPECT_EQ(bitrate.position(), 320);
    bitrate.setPosition(-5);
    EXPECT_EQ(bitrate.position(), 8);
    ListIndex quality(LameLists::AlgorithmQuality, 10);
    quality.setIndex(3);
    EXPECT_EQ(quality.index(), 3);
    for (const long long index : {-1LL, 11LL, 1LL << 40}) {
        quality.setIndex(index);
        EXPECT_EQ(quality.index(), 10) << index;
    }
}

// The counts and item texts must match what the encoder reads, blanks included.
TEST(ValueLists, TextsAsTheEncoderReadsThem) {
    EXPECT_EQ(LameLists::Bitrate.count, 14);
    EXPECT_EQ(LameLists::Bitrate.item(13), "32");
    EXPECT_EQ(LameLists::SamplingFrequency.count, 9);
    EXPECT_EQ(LameLists::SamplingFrequency.item(7), "11.025");
    // The double blanks before the parentheses belong to the texts.
    EXPECT_EQ(LameLists::SimpleAlgorithm.item(0), "High  (slow)");
    EXPECT_EQ(LameLists::VbrAlgorithm.item(2), "Old  (slower)");
    EXPECT_EQ(LameLists::AlgorithmQuality.count, 11);
    EXPECT_EQ(LameLists::Priority.count, 6);
    EXPECT_TRUE(LameLists::Priority.translatable());
    EXPECT_FALSE(LameLists::AthType.translatable());
}

// A translatable list shows every item of its pick list in the caption table, and no more.
TEST(ValueLists, TranslatableListsAreTheTablesPickLists) {
    // Every item must have text, and the caption table must give an empty text for the combo name
    // followed by count, one past the last index, so the table's pick list ends exactly where the
    // list does.
    for (const ValueList* list :
         {&LameLists::Preset, &LameLists::VbrQuality, &LameLists::AlgorithmQuality,
          &LameLists::SimpleAlgorithm, &LameLists::VbrAlgorithm, &LameLists::VbrTag,
          &LameLists::DeEmphasis, &LameLists::Priority, &LameLists::AthAAType}) {
        ASSERT_TRUE(list->translatable());
        for (int index = 0; index < list->count; ++index)
            EXPECT_FALSE(list->item(index).empty()) << list->combo << index;
        EXPECT_EQ(
            CaptionTable::defaultText(list->section, list->combo + std::to_string(list->count)), "")
            << list->combo;
    }
}

} // namespace
