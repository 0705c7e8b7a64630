/*
 * Checks the LAME command-line builders against fixed expected texts and against the installed
 * encoder. Each table case starts from default-constructed settings, sets the mode, applies one
 * change, then calls GetEncodingParams or GetDecodingParams twice: without the batch flag the text
 * must end in the two file placeholders, and with it the placeholders are left off. Further tests
 * fix the order of every expert switch, the mapping from the priority list to EncoderNiceValue,
 * and the command text GetMCLText shows. The last test runs every builder's output through the
 * real lame executable and compares the switches written with one hand-kept list, so a new switch
 * needs a setting in settingsCoveringEverySwitch and an entry in that list.
 */
#include "settings/lame_params.h"

#include "temp_folder.h"
#include "wav_writer.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <set>

namespace {

using Change = std::function<void(LameSettings&)>;

// One table row: name is streamed into each failed expectation, change is applied after the mode
// is set, and expected is the batch text, which has no placeholders.
struct ParamsCase {
    const char* name;
    Change change;
    const char* expected; // without the placeholders
};

// The tail the non-batch builders append after the parameters; batch text leaves it off so the
// caller can add real file names.
const std::string Placeholders = "<input_file> <output_file>";

std::string withPlaceholders(const std::string& params) {
    // The empty branch matters for cases whose parameters come out empty, such as custom VBR with
    // neither quality nor min/max: the non-batch text is then exactly the placeholders, with no
    // leading blank.
    return params.empty() ? Placeholders : params + " " + Placeholders;
}

// Settings are built fresh for each call, so every case sees the defaults plus only its own
// change. The mode is set before the change, so a change may still override it.
LameSettings settingsAfter(const Change& change, ModeChoice mode) {
    LameSettings settings;
    settings.GENERAL.Mode = mode;
    change(settings);
    return settings;
}

// Each case is checked with both batch flags, so a builder that drops or doubles the placeholder
// tail fails on either line.
void expectEncoding(const std::vector<ParamsCase>& cases, ModeChoice mode) {
    for (const auto& c : cases) {
        const LameSettings settings = settingsAfter(c.change, mode);
        EXPECT_EQ(GetEncodingParams(settings, false), withPlaceholders(c.expected)) << c.name;
        EXPECT_EQ(GetEncodingParams(settings, true), c.expected) << c.name << " (batch)";
    }
}

// In Simple mode only the SIMPLE page counts. The default text "-V 2 --vbr-new" is the baseline
// that the other expectations differ from.
TEST(GetEncodingParams, SimpleMode) {
    const std::vector<ParamsCase> cases = {
        {"defaults", [](LameSettings&) {}, "-V 2 --vbr-new"},
        {"quality 10 with high algorithm: -q first",
         [](LameSettings& s) {
             // Encoding algorithm index 0 puts "-q 2" ahead of the quality switch, and index 2
             // gives "-q 7". The default algorithm writes no -q at all.
             s.SIMPLE.EncodingAlgorithm.setIndex(0);
             // The slider's ends fix the mapping: position 10 gives "-V 0" and position 1 gives
             // "-V 9".
             s.SIMPLE.Quality.setPosition(10);
         },
         "-q 2 -V 0 --vbr-new"},
        {"quality 1, low algorithm, old VBR",
         [](LameSettings& s) {
             s.SIMPLE.EncodingAlgorithm.setIndex(2);
             s.SIMPLE.Quality.setPosition(1);
             // VBR algorithm index 2 gives "--vbr-old", while index 0 (the next case) drops the
             // VBR algorithm switch entirely.
             s.SIMPLE.VBRAlgorithm.setIndex(2);
         },
         "-q 7 -V 9 --vbr-old"},
        {"automatic VBR algorithm", [](LameSettings& s) { s.SIMPLE.VBRAlgorithm.setIndex(0); },
         "-V 2"},
        {"mono", [](LameSettings& s) { s.SIMPLE.Mono = true; }, "-V 2 --vbr-new -m m"},
        {"bitrate 200 ignores CBR",
         [](LameSettings& s) {
             // With a bitrate target the whole text becomes one --preset, so the VBR quality and
             // algorithm switches vanish.
             s.SIMPLE.Target = TargetChoice::Bitrate;
             s.SIMPLE.Bitrate.setPosition(200);
             // CBR is set here and still has no effect: 200 gives a plain "--preset 200".
             s.SIMPLE.CBR = true;
         },
         "--preset 200"},
        {"bitrate 320 with CBR",
         [](LameSettings& s) {
             s.SIMPLE.Target = TargetChoice::Bitrate;
             s.SIMPLE.Bitrate.setPosition(320);
             // At 320 the same CBR flag does take effect, giving "--preset cbr 320"; compare 200
             // above and 8 below.
             s.SIMPLE.CBR = true;
         },
         "--preset cbr 320"},
        {"bitrate 8 with CBR",
         [](LameSettings& s) {
             s.SIMPLE.Target = TargetChoice::Bitrate;
             s.SIMPLE.Bitrate.setPosition(8);
             // At the low end CBR is ignored again, giving "--preset 8".
             s.SIMPLE.CBR = true;
         },
         "--preset 8"},
        {"bitrate target ignores the VBR algorithm",
         [](LameSettings& s) {
             s.SIMPLE.Target = TargetChoice::Bitrate;
             // No bitrate is set, so the default position yields 192. The old-VBR choice is
             // dropped, while mono still adds "-m m" after the preset.
             s.SIMPLE.VBRAlgorithm.setIndex(2);
             s.SIMPLE.Mono = true;
         },
         "--preset 192 -m m"},
        {"every Expert field ignored",
         [](LameSettings& s) {
             // None of these Expert fields, not even the user-parameter override, reach the Simple
             // text.
             s.EXPERT_ADVANCED.UseOnlyUserParams = true;
             s.EXPERT_ADVANCED.UserParams = "--foo";
             s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::J;
             s.EXPERT_ADVANCED.CRC = true;
             s.EXPERT_ADVANCED.LAMEPriority.setIndex(0);
         },
         "-V 2 --vbr-new"},
    };
    expectEncoding(cases, ModeChoice::Simple);
}

// Shared setup for the custom VBR cases: Custom settings type with the VBR bitrate type.
void customVbr(LameSettings& s) {
    s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
    s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::VBR;
}

// In Expert mode the default text is "--preset standard". Channel mode and algorithm quality are
// added after the preset.
TEST(GetEncodingParams, ExpertBasicPage) {
    const std::vector<ParamsCase> cases = {
        {"defaults", [](LameSettings&) {}, "--preset standard"},
        {"preset medium", [](LameSettings& s) { s.EXPERT_BASIC.Preset.setIndex(0); },
         "--preset medium"},
        {"preset extreme", [](LameSettings& s) { s.EXPERT_BASIC.Preset.setIndex(2); },
         "--preset extreme"},
        {"preset insane", [](LameSettings& s) { s.EXPERT_BASIC.Preset.setIndex(3); },
         "--preset insane"},
        {"preset with tag and old VBR",
         [](LameSettings& s) {
             // Tag index 1 writes "-T" and index 2 writes "-t". With a preset both the tag and
             // "--vbr-old" follow the preset.
             s.EXPERT_BASIC.VBRTag.setIndex(1);
             s.EXPERT_BASIC.VBRAlgorithm.setIndex(2);
         },
         "--preset standard -T --vbr-old"},
        {"custom VBR example",
         [](LameSettings& s) {
             customVbr(s);
             // Worked values: quality index 2 gives "-V2", min index 5 gives "-b128", max index 1
             // gives "-B256", and algorithm index 2 gives "-q2". These switches carry their value
             // with no blank.
             s.EXPERT_BASIC.VBRQuality.setIndex(2);
             s.EXPERT_BASIC.UseVBRMinMax = true;
             s.EXPERT_BASIC.VBRMinBitrate.setIndex(5);
             s.EXPERT_BASIC.VBRMaxBitrate.setIndex(1);
             // Enforcing the minimum adds "-F" only when min/max is in use; the next case sets it
             // without min/max and gets no -F.
             s.EXPERT_BASIC.EnforceMinBitrate = true;
             s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::J;
             s.EXPERT_BASIC.AlgorithmQuality.setIndex(2);
             s.EXPERT_ADVANCED.Filters = FiltersChoice::C;
             s.EXPERT_ADVANCED.UseLFilter = true;
             // The lowpass text is written as given, and only because Filters is the custom choice
             // C.
             s.EXPERT_ADVANCED.LFilterVal = "19.5";
         },
         "-V2 -b128 -B256 -F -m j -q2 --lowpass 19.5"},
        {"custom VBR, enforce without min/max",
         [](LameSettings& s) {
             customVbr(s);
             s.EXPERT_BASIC.EnforceMinBitrate = true;
             s.EXPERT_BASIC.VBRTag.setIndex(2);
         },
         "-V2 -t"},
        {"custom VBR with neither quality nor min/max",
         [](LameSettings& s) {
             customVbr(s);
             // With VBR quality off and min/max off, custom VBR writes nothing, so the batch text
             // is the empty string.
             s.EXPERT_BASIC.UseVBRQuality = false;
         },
         ""},
        {"custom CBR ignores the tag",
         [](LameSettings& s) {
             s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
             // Custom CBR with the default bitrate gives "--cbr -b192". The tag and the VBR
             // algorithm chosen here are both dropped.
             s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::CBR;
             s.EXPERT_BASIC.VBRTag.setIndex(1);
             s.EXPERT_BASIC.VBRAlgorithm.setIndex(1);
         },
         "--cbr -b192"},
        {"custom ABR from a text that is no number",
         [](LameSettings& s) {
             s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
             s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::ABR;
             // A text that is not a number falls back to 192. Unlike CBR, the tag and the new-VBR
             // switch are kept for ABR.
             s.EXPERT_BASIC.BitrateABR.setText("abc");
             s.EXPERT_BASIC.VBRTag.setIndex(2);
             s.EXPERT_BASIC.VBRAlgorithm.setIndex(1);
         },
         "--abr 192 -t --vbr-new"},
        {"custom ABR outside the spin range passes as typed",
         [](LameSettings& s) {
             s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
             s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::ABR;
             // No range check is made: "500" goes through although the text suggests a spin box
             // limit.
             s.EXPERT_BASIC.BitrateABR.setText("500");
         },
         "--abr 500"},
        {"custom ABR text is not trimmed",
         [](LameSettings& s) {
             s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
             s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::ABR;
             // The leading blank is kept, giving two blanks after --abr. runLame's split skips
             // empty parts, so the real encoder still sees one value.
             s.EXPERT_BASIC.BitrateABR.setText(" 200");
         },
         "--abr  200"},
        {"free bitstream ignores the tag",
         [](LameSettings& s) {
             s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::FB;
             // "1.5" is not taken as a bitrate, and the free-format text falls back to 192. The
             // tag chosen here is dropped.
             s.EXPERT_BASIC.BitrateFB.setText("1.5");
             s.EXPERT_BASIC.VBRTag.setIndex(1);
         },
         "--freeformat -b 192"},
        {"free bitstream from its text",
         [](LameSettings& s) {
             s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::FB;
             // A whole-number text passes as typed, here 640.
             s.EXPERT_BASIC.BitrateFB.setText("640");
         },
         "--freeformat -b 640"},
        {"stereo", [](LameSettings& s) { s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::S; },
         "--preset standard -m s"},
        {"forced", [](LameSettings& s) { s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::F; },
         "--preset standard -m f"},
        {"dual", [](LameSettings& s) { s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::D; },
         "--preset standard -m d"},
        {"mono", [](LameSettings& s) { s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::M; },
         "--preset standard -m m"},
        {"quality 0", [](LameSettings& s) { s.EXPERT_BASIC.AlgorithmQuality.setIndex(0); },
         "--preset standard -q0"},
    };
    // The channel-mode and quality cases above add their switch after the default preset.
    expectEncoding(cases, ModeChoice::Expert);
}

// Advanced-page switches follow "--preset standard" in a fixed order, which
// EveryExpertSwitchInItsPlace pins down in full.
TEST(GetEncodingParams, ExpertAdvancedPage) {
    const std::vector<ParamsCase> cases = {
        {"filter values only with custom filters",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.UseLFilter = true;
             // A filter value is written only when Filters is the custom choice C; with the
             // default choice it is dropped.
             s.EXPERT_ADVANCED.LFilterVal = "16";
         },
         "--preset standard"},
        {"all filters off", [](LameSettings& s) { s.EXPERT_ADVANCED.Filters = FiltersChoice::D; },
         "--preset standard -k"},
        {"custom filters, empty texts give nothing",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             a.Filters = FiltersChoice::C;
             // All four filter switches are on, but only the texts that are non-blank after
             // trimming appear. " 17 " becomes 17, the all-blank width is dropped, and "0,1" and
             // "x" pass unchecked.
             a.UseLFilter = a.UseLFilterWidth = a.UseHFilter = a.UseHFilterWidth = true;
             a.LFilterVal = " 17 ";
             a.LFilterWidthVal = "  ";
             a.HFilterVal = "0,1";
             a.HFilterWidthVal = "x";
         },
         "--preset standard --lowpass 17 --highpass 0,1 --highpass-width x"},
        {"resample",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.UseOutputFreq = true;
             // Output frequency index 7 gives "--resample 11.025".
             s.EXPERT_ADVANCED.OutputFreq.setIndex(7);
         },
         "--preset standard --resample 11.025"},
        {"header bits",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.CRC = s.EXPERT_ADVANCED.Copyright = true;
             s.EXPERT_ADVANCED.Original = false;
         },
         "--preset standard -p -c -o"},
        {"bitstream",
         [](LameSettings& s) { s.EXPERT_ADVANCED.DisableBitR = s.EXPERT_ADVANCED.ISO = true; },
         "--preset standard --nores --strictly-enforce-ISO"},
        {"de-emphasis 5",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.UseDeEmphasis = true;
             // De-emphasis index 1 gives "-e 5" and index 2 gives "-e c". The default index gives
             // "-e n" once the option is on.
             s.EXPERT_ADVANCED.DeEmphasis.setIndex(1);
         },
         "--preset standard -e 5"},
        {"de-emphasis c",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.UseDeEmphasis = true;
             s.EXPERT_ADVANCED.DeEmphasis.setIndex(2);
         },
         "--preset standard -e c"},
        {"de-emphasis n", [](LameSettings& s) { s.EXPERT_ADVANCED.UseDeEmphasis = true; },
         "--preset standard -e n"},
        {"ReplayGain fast", [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::F; },
         "--preset standard --replaygain-fast"},
        {"ReplayGain accurate", [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::A; },
         "--preset standard --replaygain-accurate"},
        {"ReplayGain off", [](LameSettings& s) { s.EXPERT_ADVANCED.RGMode = RGModeChoice::D; },
         "--preset standard --noreplaygain"},
        {"raw PCM with downmix",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             a.RawPCM = a.DownmixToMono = true;
             // Input frequency index 4 gives "-s 22.05" and bitwidth index 3 gives "--bitwidth 8".
             // "-r" comes first, and "-a" is written only with raw PCM (see the next case).
             a.InputFreq.setIndex(4);
             a.InputBitwidth.setIndex(3);
         },
         "--preset standard -r -s 22.05 --bitwidth 8 -a"},
        {"downmix needs raw PCM", [](LameSettings& s) { s.EXPERT_ADVANCED.DownmixToMono = true; },
         "--preset standard"},
        {"scaling as typed",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             a.Scaling = a.ScalingL = a.ScalingR = true;
             // Scale values are trimmed but not checked: "0,5" passes, " 2 " becomes 2, and the
             // empty right value drops "--scale-r".
             a.ScalingVal = "0,5";
             a.ScalingLVal = " 2 ";
             a.ScalingRVal = "";
         },
         "--preset standard --scale 0,5 --scale-l 2"},
        {"priority is never a switch here",
         [](LameSettings& s) { s.EXPERT_ADVANCED.LAMEPriority.setIndex(0); }, "--preset standard"},
        {"assembly",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             // Each disabled instruction set adds its own "--noasm", in the order MMX, 3DNow, SSE.
             a.DisableMMX = a.Disable3DNow = a.DisableSSE = true;
         },
         "--preset standard --noasm mmx --noasm 3dnow --noasm sse"},
        {"ATH off wins",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             // Disabling ATH hides the other three ATH switches even though all are set.
             a.DisableATH = a.OnlyATH = a.ATHSBOnly = a.LowersATH = true;
         },
         "--preset standard --noath"},
        {"ATH switches",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             a.ATHSBOnly = a.OnlyATH = a.UseATHType = a.LowersATH = true;
             a.UseATHAAType = a.UseATHAASensitivity = true;
             a.ATHType.setIndex(1);
             // The ATH-lower text " 12 " is trimmed and written as 12, and the sensitivity text
             // "-20" passes with its sign.
             a.LowersATHVal.setText(" 12 ");
             a.ATHAAType.setIndex(3);
             a.ATHAASensitivity.setText("-20");
         },
         "--preset standard --athshort --athonly --athtype 1 --athlower 12 --athaa-type 3 "
         "--athaa-sensitivity -20"},
        {"ATH lower from the spin value",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.LowersATH = true;
             s.EXPERT_ADVANCED.LowersATHVal.setValue(30);
             // The text "1.5" is not used; the spin value 30 is written instead.
             s.EXPERT_ADVANCED.LowersATHVal.setText("1.5");
         },
         "--preset standard --athlower 30"},
        {"swap and substep",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.SwapBytes = s.EXPERT_ADVANCED.UsePseudoSubstep = true;
             // Substep index 2 gives "--substep 2".
             s.EXPERT_ADVANCED.PseudoSubstep.setIndex(2);
         },
         "--preset standard -x --substep 2"},
        {"X without n gives nothing",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.ExpX = true;
             // The X switch needs its n value: an m alone writes nothing.
             s.EXPERT_ADVANCED.ExpXM = "5";
         },
         "--preset standard"},
        {"X with n and m",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.ExpX = true;
             s.EXPERT_ADVANCED.ExpXN = " 3";
             // Both values are trimmed and joined by a comma, giving "-X 3,5".
             s.EXPERT_ADVANCED.ExpXM = "5 ";
         },
         "--preset standard -X 3,5"},
        {"X with n only, Y, Z without n",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             a.ExpX = a.ExpY = a.ExpZ = true;
             // With n only, X writes "-X 3". Y takes no value, and Z with no n is written bare.
             a.ExpXN = "3";
         },
         "--preset standard -X 3 -Y -Z"},
        {"Z with n",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.ExpZ = true;
             // Z's value is trimmed.
             s.EXPERT_ADVANCED.ExpZN = " 2 ";
         },
         "--preset standard -Z 2"},
        {"no short wins",
         [](LameSettings& s) { s.EXPERT_ADVANCED.NoShort = s.EXPERT_ADVANCED.OnlyShort = true; },
         "--preset standard --noshort"},
        {"short before all short",
         [](LameSettings& s) { s.EXPERT_ADVANCED.UseShort = s.EXPERT_ADVANCED.OnlyShort = true; },
         "--preset standard --short"},
        {"all short", [](LameSettings& s) { s.EXPERT_ADVANCED.OnlyShort = true; },
         "--preset standard --allshort"},
        {"psychoacoustics",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             // Each switch that has a value is written with its trimmed text. The empty alto value
             // drops "--ns-alto", while "-1" passes with its sign.
             a.DisableTemporal = a.MSCriterion = a.MSTuning = a.UseICMasking = true;
             a.NsBass = a.NsAlto = a.NsTreble = a.NsSfb21 = true;
             a.MSTuningVal = "1.5";
             a.ICMaskingVal = "0.2";
             a.NsBassVal = "-1";
             a.NsAltoVal = "";
             a.NsTrebleVal = "3";
             a.NsSfb21Val = "4";
         },
         "--preset standard --notemp --nssafejoint --nsmsfix 1.5 --interch 0.2 --ns-bass -1 "
         "--ns-treble 3 --ns-sfb21 4"},
        {"short threshold needs both",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.SBThreshold = true;
             // The short-block threshold needs both X and Y; with only X nothing is written.
             s.EXPERT_ADVANCED.SBThresholdX = "3";
         },
         "--preset standard"},
        {"short threshold",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.SBThreshold = true;
             s.EXPERT_ADVANCED.SBThresholdX = "3";
             // " 4" is trimmed and the pair joins with a comma.
             s.EXPERT_ADVANCED.SBThresholdY = " 4";
         },
         "--preset standard --shortthreshold 3,4"},
        {"user parameters appended",
         [](LameSettings& s) { s.EXPERT_ADVANCED.UserParams = "  --quiet  "; },
         "--preset standard --quiet"},
        {"only user parameters",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.UseOnlyUserParams = true;
             // The override replaces every generated switch, so CRC's "-p" and the preset are
             // gone. An empty user text then gives an empty result.
             s.EXPERT_ADVANCED.UserParams = "--preset extreme";
             s.EXPERT_ADVANCED.CRC = true;
         },
         "--preset extreme"},
        {"only user parameters, empty",
         [](LameSettings& s) { s.EXPERT_ADVANCED.UseOnlyUserParams = true; }, ""},
    };
    expectEncoding(cases, ModeChoice::Expert);
}

// Turns on one switch from each group so the expected text fixes their relative order. Several
// values come from control defaults: min/max give -b128 -B256, resample gives 44.1, raw PCM gives
// -s 44.1 --bitwidth 16, and substep gives 0.
TEST(GetEncodingParams, EveryExpertSwitchInItsPlace) {
    LameSettings s;
    s.GENERAL.Mode = ModeChoice::Expert;
    customVbr(s);
    s.EXPERT_BASIC.UseVBRMinMax = true;
    s.EXPERT_BASIC.VBRTag.setIndex(1);
    s.EXPERT_BASIC.VBRAlgorithm.setIndex(1);
    s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::M;
    s.EXPERT_BASIC.AlgorithmQuality.setIndex(5);
    auto& a = s.EXPERT_ADVANCED;
    a.Filters = FiltersChoice::C;
    a.UseHFilter = a.UseOutputFreq = a.CRC = a.DisableBitR = a.UseDeEmphasis = true;
    a.HFilterVal = "0.1";
    a.RGMode = RGModeChoice::D;
    a.RawPCM = a.Scaling = a.DisableSSE = a.OnlyATH = a.SwapBytes = a.UsePseudoSubstep = true;
    a.ScalingVal = "2";
    // Priority index 1 shows up only in the Windows target's text, between "--scale 2" and
    // "--noasm sse"; the default target leaves it out.
    a.LAMEPriority.setIndex(1);
    a.ExpY = a.UseShort = a.MSCriterion = a.NsSfb21 = a.SBThreshold = true;
    a.NsSfb21Val = "1";
    a.SBThresholdX = "1";
    a.SBThresholdY = "2";
    a.UserParams = "--quiet";
    EXPECT_EQ(GetEncodingParams(s, false),
              "-V2 -b128 -B256 -T --vbr-new -m m -q5 --highpass 0.1 --resample 44.1 -p --nores "
              "-e n --noreplaygain -r -s 44.1 --bitwidth 16 --scale 2 --noasm sse "
              "--athonly -x --substep 0 -Y --short --nssafejoint --ns-sfb21 1 "
              "--shortthreshold 1,2 --quiet <input_file> <output_file>");
    // The Windows build's text, written into BAT scripts, keeps the priority in its place.
    EXPECT_EQ(GetEncodingParams(s, true, LameTarget::Windows),
              "-V2 -b128 -B256 -T --vbr-new -m m -q5 --highpass 0.1 --resample 44.1 -p --nores "
              "-e n --noreplaygain -r -s 44.1 --bitwidth 16 --scale 2 --priority 1 --noasm sse "
              "--athonly -x --substep 0 -Y --short --nssafejoint --ns-sfb21 1 "
              "--shortthreshold 1,2 --quiet");
}

// Decoding ignores the mode and every encoding switch. Only the WAV-header switch, byte swap and
// user text follow "--decode".
TEST(GetDecodingParams, Cases) {
    const std::vector<ParamsCase> cases = {
        {"defaults", [](LameSettings&) {}, "--decode"},
        {"every switch",
         [](LameSettings& s) {
             auto& a = s.EXPERT_ADVANCED;
             a.LAMEPriority.setIndex(2);
             // Not writing the WAV header gives "-t" and swapping bytes gives "-x". Priority index
             // 2 adds nothing without the Windows target.
             a.DisableWritingWAVHeader = a.SwapBytes = true;
             a.UserParams = "--quiet";
         },
         "--decode -t -x --quiet"},
        {"only user parameters keeps the other switches",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.UseOnlyUserParams = true;
             // Unlike encoding, the user-parameter override keeps the generated decode switches
             // and appends the trimmed text after them.
             s.EXPERT_ADVANCED.UserParams = " -S ";
             s.EXPERT_ADVANCED.SwapBytes = true;
         },
         "--decode -x -S"},
        {"encoding switches are not used",
         [](LameSettings& s) {
             s.EXPERT_ADVANCED.CRC = true;
             s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::M;
         },
         "--decode"},
    };
    // Every case must give the same text in both modes.
    for (const ModeChoice mode : {ModeChoice::Simple, ModeChoice::Expert}) {
        for (const auto& c : cases) {
            const LameSettings settings = settingsAfter(c.change, mode);
            EXPECT_EQ(GetDecodingParams(settings, false), withPlaceholders(c.expected)) << c.name;
            EXPECT_EQ(GetDecodingParams(settings, true), c.expected) << c.name;
        }
    }
    LameSettings simple;
    // Default-constructed settings are in Simple mode. Even so, the Windows target writes
    // "--priority 0" into the decoding text, while the default target leaves it out.
    simple.EXPERT_ADVANCED.LAMEPriority.setIndex(0);
    EXPECT_EQ(GetDecodingParams(simple, false), "--decode " + Placeholders);
    EXPECT_EQ(GetDecodingParams(simple, false, LameTarget::Windows),
              "--decode --priority 0 " + Placeholders);
}

// The priority list becomes the encoder process's nice value exactly where a Windows
// build would have been given "--priority".
TEST(EncoderNiceValue, FollowsThePriorityWhereTheSwitchWouldStand) {
    // An empty optional marks the priority entries that give no nice value.
    const std::optional<int> none;
    const struct {
        int index;
        std::optional<int> nice;
    } levels[] = {{0, 19}, {1, 10}, {2, 0}, {3, -5}, {4, -10}, {5, none}};
    for (const auto& level : levels) {
        LameSettings expert;
        expert.GENERAL.Mode = ModeChoice::Expert;
        expert.EXPERT_ADVANCED.LAMEPriority.setIndex(level.index);
        // In Expert mode the nice value is returned with either batch flag.
        EXPECT_EQ(EncoderNiceValue(expert, false), level.nice) << level.index;
        EXPECT_EQ(EncoderNiceValue(expert, true), level.nice) << level.index;
        LameSettings simple = expert;
        simple.GENERAL.Mode = ModeChoice::Simple;
        // In Simple mode, and with only user parameters, the interactive call returns none while
        // the batch call still returns the level's value.
        EXPECT_EQ(EncoderNiceValue(simple, false), none) << level.index;
        EXPECT_EQ(EncoderNiceValue(simple, true), level.nice) << level.index;
        LameSettings onlyUser = expert;
        onlyUser.EXPERT_ADVANCED.UseOnlyUserParams = true;
        EXPECT_EQ(EncoderNiceValue(onlyUser, false), none) << level.index;
        EXPECT_EQ(EncoderNiceValue(onlyUser, true), level.nice) << level.index;
        for (const LameSettings* settings : {&expert, &simple, &onlyUser})
            for (const bool batch : {false, true}) {
                // With the default target no builder writes "--priority" for any of these
                // settings, so the nice value is the only form the priority takes there.
                EXPECT_EQ(GetEncodingParams(*settings, batch).find("--priority"),
                          std::string::npos);
                EXPECT_EQ(GetDecodingParams(*settings, batch).find("--priority"),
                          std::string::npos);
            }
        for (const LameSettings* settings : {&expert, &simple, &onlyUser})
            EXPECT_EQ(GetMCLText(*settings, "lame").find("--priority"), std::string::npos);
    }
}

// The executable path is written unquoted, even with a blank in it, and the command-line view's
// choice picks which builder's text follows it.
TEST(GetMCLText, PathUnquotedThenTheChosenParameters) {
    LameSettings settings;
    EXPECT_EQ(GetMCLText(settings, "/opt/my lame/lame"),
              "/opt/my lame/lame -V 2 --vbr-new " + Placeholders);
    // Switching the view to decoding changes GetMCLText only; the conversion's own parameters (the
    // last expectation) stay the encoding ones.
    settings.GENERAL.CLParams = CLParamsChoice::Decoding;
    EXPECT_EQ(GetMCLText(settings, "/opt/my lame/lame"),
              "/opt/my lame/lame --decode " + Placeholders);
    // The view's choice does not change the parameters of a conversion.
    EXPECT_EQ(GetEncodingParams(settings, true), "-V 2 --vbr-new");
}

// With the decoder's path the encoding view shows the pipeline the kinds LAME cannot
// read go through as a second line; the decoding view has none.
TEST(GetMCLText, EncodingViewShowsTheDecoderPipeline) {
    // With a decoder path the encoding view has a second line. It pipes the decoder's output into
    // lame, reading /dev/stdin, with the same encoding parameters.
    LameSettings settings;
    EXPECT_EQ(GetMCLText(settings, "lame", "/opt/b/brevlin-decode"),
              "lame -V 2 --vbr-new " + Placeholders +
                  "\n/opt/b/brevlin-decode <input_file> | lame -V 2 --vbr-new /dev/stdin "
                  "<output_file>");
    settings.GENERAL.CLParams = CLParamsChoice::Decoding;
    EXPECT_EQ(GetMCLText(settings, "lame", "/opt/b/brevlin-decode"),
              "lame --decode " + Placeholders);
}

// Runs the real encoder with a parameter text split at blanks (none of these texts
// quotes anything) and returns its exit status and what it printed.
std::pair<int, std::string> runLame(const std::string& params, const std::string& input,
                                    const std::string& output) {
    // Splitting on single blanks with empty parts skipped means values holding blanks cannot be
    // passed, and doubled blanks such as "--abr  200" are harmless.
    QStringList arguments = QString::fromStdString(params).split(' ', Qt::SkipEmptyParts);
    // "--quiet" is added here, so only problems reach the printed text. It does not enter the
    // switch set, because switchesOf reads only params.
    arguments << "--quiet" << QString::fromStdString(input) << QString::fromStdString(output);
    QProcess lame;
    // stderr is merged into the printed text, so a complaint about a switch shows up in the
    // "unrecognized" check.
    lame.setProcessChannelMode(QProcess::MergedChannels);
    lame.start("lame", arguments);
    // Waits up to 60 seconds; a run that does not end counts as status -1.
    if (!lame.waitForFinished(60000))
        return {-1, "did not finish"};
    const std::string printed = lame.readAll().toStdString();
    // A crash also maps to -1, since exitCode is only meaningful after a normal exit.
    return {lame.exitStatus() == QProcess::NormalExit ? lame.exitCode() : -1, printed};
}

// Collects the words of a parameter text that start with a dash, so the caller can compare switch
// names across runs.
std::set<std::string> switchesOf(const std::string& params) {
    std::set<std::string> switches;
    // A dash followed by a digit is a negative value, such as "-1" after "--ns-bass", and is
    // skipped. Words that join a switch and its value, such as "-V2" or "-b192", stay whole, which
    // is why the expected list holds them.
    for (const QString& word : QString::fromStdString(params).split(' ', Qt::SkipEmptyParts))
        if (word.startsWith('-') && !word.at(1).isDigit())
            switches.insert(word.toStdString());
    return switches;
}

// Settings that together make the builders write every switch they know, each with a
// value of every kind the controls can give.
std::vector<LameSettings> settingsCoveringEverySwitch() {
    // Both helpers start from defaults, as the table tests do, so each entry differs from the
    // defaults only by what its lambda sets.
    const auto simple = [](const Change& change) {
        return settingsAfter(change, ModeChoice::Simple);
    };
    const auto expert = [](const Change& change) {
        return settingsAfter(change, ModeChoice::Expert);
    };
    // Entry order matters: entry 4, the first Expert one with priority index 4, is read back by
    // position at the end of the real-encoder test.
    return {
        simple([](LameSettings& s) {
            // Index 0 writes "-q" and mono writes "-m". The next entry writes "--vbr-old" and the
            // other end of the -q range.
            s.SIMPLE.EncodingAlgorithm.setIndex(0);
            s.SIMPLE.Mono = true;
        }),
        simple([](LameSettings& s) {
            s.SIMPLE.EncodingAlgorithm.setIndex(2);
            s.SIMPLE.VBRAlgorithm.setIndex(2);
        }),
        simple([](LameSettings& s) {
            s.SIMPLE.Target = TargetChoice::Bitrate;
            s.SIMPLE.Bitrate.setPosition(320);
            // At 320 with CBR the preset carries "cbr"; the 200 entry covers a plain bitrate
            // preset.
            s.SIMPLE.CBR = true;
        }),
        simple([](LameSettings& s) {
            s.SIMPLE.Target = TargetChoice::Bitrate;
            s.SIMPLE.Bitrate.setPosition(200);
        }),
        expert([](LameSettings& s) {
            s.EXPERT_BASIC.Preset.setIndex(3);
            s.EXPERT_BASIC.VBRTag.setIndex(1);
            s.EXPERT_BASIC.VBRAlgorithm.setIndex(1);
            s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::S;
            // Priority index 4 never enters these texts, but it drives the Windows check at the
            // end of the test.
            s.EXPERT_ADVANCED.LAMEPriority.setIndex(4);
        }),
        expert([](LameSettings& s) {
            customVbr(s);
            // Custom VBR with min/max and enforce writes -V2, -b128, -B256 and -F. Tag index 2
            // writes "-t", and quality index 0 writes "-q0".
            s.EXPERT_BASIC.UseVBRMinMax = s.EXPERT_BASIC.EnforceMinBitrate = true;
            s.EXPERT_BASIC.VBRTag.setIndex(2);
            s.EXPERT_BASIC.VBRAlgorithm.setIndex(2);
            s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::J;
            s.EXPERT_BASIC.AlgorithmQuality.setIndex(0);
            auto& a = s.EXPERT_ADVANCED;
            a.Filters = FiltersChoice::C;
            a.UseLFilter = a.UseLFilterWidth = a.UseHFilter = a.UseHFilterWidth = true;
            a.LFilterVal = "19.5";
            a.LFilterWidthVal = "1";
            a.HFilterVal = "0.1";
            // Every filter, scale and noise-shaping value here is plain and positive, so the
            // encoder accepts it and each switch is counted once.
            a.HFilterWidthVal = "0.1";
            a.UseOutputFreq = true;
            a.OutputFreq.setIndex(2);
            a.CRC = a.Copyright = true;
            a.Original = false;
            a.DisableBitR = a.ISO = true;
            a.UseDeEmphasis = true;
            a.DeEmphasis.setIndex(1);
            a.RGMode = RGModeChoice::F;
            a.Scaling = a.ScalingL = a.ScalingR = true;
            a.ScalingVal = "0.5";
            a.ScalingLVal = "1";
            a.ScalingRVal = "1";
            a.DisableMMX = a.Disable3DNow = a.DisableSSE = true;
            a.ATHSBOnly = a.OnlyATH = a.UseATHType = a.LowersATH = true;
            a.UseATHAAType = a.UseATHAASensitivity = true;
            // Set through setValue, because the ATH lower text "1.5" in the table tests shows the
            // spin value is what gets written.
            a.LowersATHVal.setValue(3);
            a.ATHAAType.setIndex(2);
            a.ATHAASensitivity.setValue(-5);
            a.UsePseudoSubstep = true;
            a.PseudoSubstep.setIndex(2);
            a.ExpX = a.ExpY = a.ExpZ = true;
            a.ExpXN = "3";
            a.ExpXM = "5";
            a.ExpZN = "1";
            a.UseShort = a.DisableTemporal = a.MSCriterion = true;
            a.MSTuning = a.UseICMasking = a.NsBass = a.NsAlto = a.NsTreble = a.NsSfb21 = true;
            a.MSTuningVal = "1";
            a.ICMaskingVal = "0.5";
            a.NsBassVal = a.NsAltoVal = a.NsTrebleVal = a.NsSfb21Val = "1";
            a.SBThreshold = true;
            a.SBThresholdX = "3";
            a.SBThresholdY = "4";
            // Priority index 0 here is also absent from the default target's text, so the encoder
            // run cannot meet "--priority".
            a.LAMEPriority.setIndex(0);
        }),
        expert([](LameSettings& s) {
            s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
            s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::CBR;
            s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::F;
            // Custom CBR writes "--cbr -b192", and quality index 9 writes "-q9". Filters choice D
            // writes "-k".
            s.EXPERT_BASIC.AlgorithmQuality.setIndex(9);
            auto& a = s.EXPERT_ADVANCED;
            a.Filters = FiltersChoice::D;
            a.UseDeEmphasis = true;
            a.DeEmphasis.setIndex(2);
            a.RGMode = RGModeChoice::A;
            a.RawPCM = a.DownmixToMono = true;
            a.SwapBytes = true;
            // Disabling ATH makes "--noath" the only ATH switch, and "--noshort" wins over the
            // other short-block options.
            a.DisableATH = true;
            a.ExpZ = true;
            a.NoShort = true;
        }),
        expert([](LameSettings& s) {
            customVbr(s);
            // Quality index 9 writes "-V9". "-e n" comes from the default de-emphasis index, and
            // "-X 2" comes from n alone.
            s.EXPERT_BASIC.UseVBRQuality = true;
            s.EXPERT_BASIC.VBRQuality.setIndex(9);
            s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::D;
            s.EXPERT_ADVANCED.RGMode = RGModeChoice::D;
            s.EXPERT_ADVANCED.OnlyShort = true;
            s.EXPERT_ADVANCED.UseDeEmphasis = true;
            s.EXPERT_ADVANCED.ExpX = true;
            s.EXPERT_ADVANCED.ExpXN = "2";
            // The user text is appended after the generated switches, which adds "--silent" to the
            // expected list.
            s.EXPERT_ADVANCED.UserParams = "--silent";
        }),
        expert([](LameSettings& s) {
            s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
            s.EXPERT_BASIC.BitrateType = BitrateTypeChoice::ABR;
            // ABR with its default text writes "--abr 192". The next entry covers free format,
            // "--freeformat -b 192".
            s.EXPERT_BASIC.ChannelMode = ChannelModeChoice::M;
        }),
        expert([](LameSettings& s) { s.EXPERT_BASIC.SettingsType = SettingsTypeChoice::FB; }),
        expert([](LameSettings& s) {
            s.EXPERT_ADVANCED.LAMEPriority.setIndex(2);
            // Aimed at the decoding builder, which turns these into "-t -x" after "--decode".
            s.EXPERT_ADVANCED.DisableWritingWAVHeader = s.EXPERT_ADVANCED.SwapBytes = true;
        }),
    };
}

// Every switch the builders can write, as the Debian encoder must accept it. "--priority"
// is not among them: that encoder refuses it.
TEST(LameParamsWithRealEncoder, EncoderAcceptsEverySwitchTheBuildersWrite) {
    // The temporary folder holds the input, the MP3 each encoding run overwrites, and the WAV the
    // decoding runs write.
    TempFolder folder;
    const std::string wav = folder.file("tone.wav");
    writeSineWav(wav, 0.5);
    std::set<std::string> written;
    // Every encoding run writes to the same file, so the decoding loop below decodes what the last
    // encoding entry produced. The encoding loop must therefore run first.
    const std::string mp3 = folder.file("out.mp3");
    for (const LameSettings& settings : settingsCoveringEverySwitch()) {
        // Batch text carries no placeholders; runLame appends the real input and output after
        // "--quiet".
        const std::string params = GetEncodingParams(settings, true);
        const auto [status, printed] = runLame(params, wav, mp3);
        EXPECT_EQ(status, 0) << params << "\n" << printed;
        // A zero exit alone is not enough: the merged output must also carry no complaint about an
        // unrecognized option.
        EXPECT_EQ(printed.find("unrecognized"), std::string::npos) << params << "\n" << printed;
        const auto switches = switchesOf(params);
        written.insert(switches.begin(), switches.end());
    }
    // A fresh vector is built, and each entry's decoding text is run once against the MP3 left by
    // the encoding loop.
    for (const LameSettings& settings : settingsCoveringEverySwitch()) {
        const std::string params = GetDecodingParams(settings, true);
        const auto [status, printed] = runLame(params, mp3, folder.file("back.wav"));
        EXPECT_EQ(status, 0) << params << "\n" << printed;
        const auto switches = switchesOf(params);
        written.insert(switches.begin(), switches.end());
    }
    // Every switch word the two builders may write, valued forms such as "-V2" and "-q9" included.
    // Since this is a set, the order of the list does not matter.
    const std::set<std::string> everySwitch = {"-q",
                                               "--preset",
                                               "-V",
                                               "--vbr-new",
                                               "--vbr-old",
                                               "-m",
                                               "--cbr",
                                               "-b192",
                                               "--abr",
                                               "-V2",
                                               "-V9",
                                               "-b128",
                                               "-B256",
                                               "-F",
                                               "--freeformat",
                                               "-b",
                                               "-T",
                                               "-t",
                                               "-q0",
                                               "-q9",
                                               "-k",
                                               "--lowpass",
                                               "--lowpass-width",
                                               "--highpass",
                                               "--highpass-width",
                                               "--resample",
                                               "-p",
                                               "-c",
                                               "-o",
                                               "--nores",
                                               "--strictly-enforce-ISO",
                                               "-e",
                                               "--replaygain-fast",
                                               "--replaygain-accurate",
                                               "--noreplaygain",
                                               "-r",
                                               "-s",
                                               "--bitwidth",
                                               "-a",
                                               "--scale",
                                               "--scale-l",
                                               "--scale-r",
                                               "--noasm",
                                               "--noath",
                                               "--athshort",
                                               "--athonly",
                                               "--athtype",
                                               "--athlower",
                                               "--athaa-type",
                                               "--athaa-sensitivity",
                                               "-x",
                                               "--substep",
                                               "-X",
                                               "-Y",
                                               "-Z",
                                               "--noshort",
                                               "--short",
                                               "--allshort",
                                               "--notemp",
                                               "--nssafejoint",
                                               "--nsmsfix",
                                               "--interch",
                                               "--ns-bass",
                                               "--ns-alto",
                                               "--ns-treble",
                                               "--ns-sfb21",
                                               "--shortthreshold",
                                               "--silent",
                                               "--decode"};
    // Both ranges are std::set, so they are already sorted as set_difference requires. The first
    // difference is listed switches no run wrote, and the second is written switches absent from
    // the list.
    std::vector<std::string> missing;
    std::set_difference(everySwitch.begin(), everySwitch.end(), written.begin(), written.end(),
                        std::back_inserter(missing));
    std::vector<std::string> unexpected;
    std::set_difference(written.begin(), written.end(), everySwitch.begin(), everySwitch.end(),
                        std::back_inserter(unexpected));
    // Both vectors are compared with empty ones, so a failure prints the exact switch names that
    // disagree.
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(unexpected, std::vector<std::string>{});
    // The BAT script's text still holds the priority, for a Windows build of the encoder.
    EXPECT_NE(GetEncodingParams(settingsCoveringEverySwitch()[4], true, LameTarget::Windows)
                  .find("--priority 4"),
              std::string::npos);
}

} // namespace
