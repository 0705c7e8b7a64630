/*
 * Turns the settings into LAME command-line text. GetEncodingParams takes the Simple path or the
 * Expert path; the Expert path joins, in a fixed order, the basic, stream, ATH and psychoacoustic
 * steps and then the user parameters. GetDecodingParams builds the decoding string, and both end
 * in finished, which adds the file placeholders unless batch is set. Every switch starts with a
 * space so the pieces simply concatenate; GetMCLText wraps the result in an EncoderCommandBuilder,
 * and EncoderNiceValue maps the LAME priority to a nice value.
 */
#include "settings/lame_params.h"

#include "engine/encoder_command_builder.h"
#include "i18n/lang_ini.h"
#include "settings/simple_scale.h"
#include "util/number_text.h"
#include "util/trim_blanks.h"

namespace {

// Appended only to non-batch strings.
const char* const Placeholders = " <input_file> <output_file>";

// Adds the placeholders unless batch, then passes the whole string through TrimBlanks, which is
// what handles the leading space every switch begins with.
std::string finished(std::string params, bool batch) {
    if (!batch)
        params += Placeholders;
    return TrimBlanks(params);
}

// A text field's switch: nothing at all when the trimmed text is empty, even when its
// flag is set.
void appendText(std::string& params, bool enabled, const char* option, const std::string& text) {
    // The option text carries its own spaces: " --lowpass " with the text " 16 " gives " --lowpass
    // 16".
    const std::string value = TrimBlanks(text);
    if (enabled && !value.empty())
        params += option + value;
}

// The priority index that writes no --priority switch; EncoderNiceValue also uses it as the end of
// its five-entry table.
constexpr int LameDefaultPriority = 5;

std::string priorityParam(const LameSettings::ExpertAdvanced& advanced, LameTarget target) {
    // Written only for LameTarget::Windows and only for an index other than 5; the switch takes
    // the first character of the list's text.
    if (target != LameTarget::Windows || advanced.LAMEPriority.index() == LameDefaultPriority)
        return {};
    return " --priority " + advanced.LAMEPriority.firstCharacter();
}

std::string simpleParams(const LameSettings::Simple& simple) {
    std::string params;
    // Index 0 writes -q 2 and index 2 writes -q 7; any other index writes no -q.
    if (simple.EncodingAlgorithm.index() == 0)
        params += " -q 2";
    else if (simple.EncodingAlgorithm.index() == 2)
        params += " -q 7";
    if (simple.Target == TargetChoice::Bitrate) {
        // A CBR preset exists only for LAME's own bitrates; other positions get an ABR preset.
        const int bitrate = simple.Bitrate.position();
        // For a position of 128 with CBR checked, this gives " --preset cbr 128" if IsValidBitrate
        // accepts 128, and " --preset 128" otherwise.
        params += IsValidBitrate(bitrate) && simple.CBR ? " --preset cbr " : " --preset ";
        params += std::to_string(bitrate);
    } else {
        params += " -V " + std::to_string(SimpleScale::vbrLevel(simple.Quality.position()));
        // Index 1 adds --vbr-new, index 2 --vbr-old, and index 0 neither.
        if (simple.VBRAlgorithm.index() == 1)
            params += " --vbr-new";
        else if (simple.VBRAlgorithm.index() == 2)
            params += " --vbr-old";
    }
    if (simple.Mono)
        params += " -m m";
    return params;
}

std::string presetName(int index) {
    static const char* const names[] = {"medium", "standard", "extreme", "insane"};
    // Indexes 0 to 3 choose a name; any other index, -1 included, falls back to "standard".
    return index >= 0 && index < 4 ? names[index] : "standard";
}

// Steps E1 to E4: bitrate, VBR details, channel mode, algorithm quality.
std::string basicParams(const LameSettings::ExpertBasic& basic) {
    std::string params;
    const bool custom = basic.SettingsType == SettingsTypeChoice::Custom;
    if (basic.SettingsType == SettingsTypeChoice::Preset) {
        params += " --preset " + presetName(basic.Preset.index());
    } else if (custom && basic.BitrateType == BitrateTypeChoice::CBR) {
        // No space after -b: a list text of "192" gives " --cbr -b192".
        params += " --cbr -b" + basic.BitrateCBR.text();
    } else if (custom && basic.BitrateType == BitrateTypeChoice::ABR) {
        params += " --abr " + basic.BitrateABR.numberText(false);
    } else if (custom) {
        if (basic.UseVBRQuality)
            params += " -V" + std::to_string(basic.VBRQuality.index());
        if (basic.UseVBRMinMax) {
            // Min and max are only written as a pair, and -F only with them, so EnforceMinBitrate
            // alone adds nothing.
            params += " -b" + basic.VBRMinBitrate.text() + " -B" + basic.VBRMaxBitrate.text();
            if (basic.EnforceMinBitrate)
                params += " -F";
        }
    } else {
        // Reached only for free bitstream, the one settings type left after preset and custom.
        params += " --freeformat -b " + basic.BitrateFB.numberText(false);
    }
    // The VBR tag and algorithm mean nothing for free bitstream and for custom CBR.
    if ((custom && basic.BitrateType != BitrateTypeChoice::CBR) ||
        basic.SettingsType == SettingsTypeChoice::Preset) {
        if (basic.VBRTag.index() == 1)
            params += " -T";
        else if (basic.VBRTag.index() == 2)
            params += " -t";
        if (basic.VBRAlgorithm.index() == 1)
            params += " --vbr-new";
        else if (basic.VBRAlgorithm.index() == 2)
            params += " --vbr-old";
    }
    // Indexed by the position of the ChannelModeChoice value, Auto, S, J, F, D, M, so the two
    // orders must match: J gives " -m j" and Auto gives nothing.
    static const char* const channelModes[] = {"", " -m s", " -m j", " -m f", " -m d", " -m m"};
    params += channelModes[static_cast<int>(basic.ChannelMode)];
    // Index 10 writes no -q; any other index is written as is, for example index 3 gives " -q3".
    if (basic.AlgorithmQuality.index() != 10)
        params += " -q" + std::to_string(basic.AlgorithmQuality.index());
    return params;
}

// Steps E5 to E14: filters, resampling, header bits, bitstream, de-emphasis, ReplayGain,
// raw input, scaling, priority, assembly optimisations.
std::string streamParams(const LameSettings::ExpertAdvanced& advanced, LameTarget target) {
    std::string params;
    const bool customFilters = advanced.Filters == FiltersChoice::C;
    // Disabled filters write -k; the default writes nothing, and the four custom values go through
    // appendText only when the choice is custom.
    if (advanced.Filters == FiltersChoice::D)
        params += " -k";
    appendText(params, customFilters && advanced.UseLFilter, " --lowpass ", advanced.LFilterVal);
    appendText(params, customFilters && advanced.UseLFilterWidth, " --lowpass-width ",
               advanced.LFilterWidthVal);
    appendText(params, customFilters && advanced.UseHFilter, " --highpass ", advanced.HFilterVal);
    appendText(params, customFilters && advanced.UseHFilterWidth, " --highpass-width ",
               advanced.HFilterWidthVal);
    if (advanced.UseOutputFreq)
        params += " --resample " + advanced.OutputFreq.text();
    if (advanced.CRC)
        params += " -p";
    if (advanced.Copyright)
        params += " -c";
    // Inverted: -o is written when Original is not set.
    if (!advanced.Original)
        params += " -o";
    if (advanced.DisableBitR)
        params += " --nores";
    if (advanced.ISO)
        params += " --strictly-enforce-ISO";
    if (advanced.UseDeEmphasis)
        params += " -e " + advanced.DeEmphasis.firstCharacter();
    static const char* const replayGain[] = {"", " --replaygain-fast", " --replaygain-accurate",
                                             " --noreplaygain"};
    // Indexed by RGModeChoice order Auto, F, A, D; Auto writes nothing.
    params += replayGain[static_cast<int>(advanced.RGMode)];
    // Downmix (-a) is written only together with raw input, even when DownmixToMono is set.
    if (advanced.RawPCM) {
        params +=
            " -r -s " + advanced.InputFreq.text() + " --bitwidth " + advanced.InputBitwidth.text();
        if (advanced.DownmixToMono)
            params += " -a";
    }
    appendText(params, advanced.Scaling, " --scale ", advanced.ScalingVal);
    appendText(params, advanced.ScalingL, " --scale-l ", advanced.ScalingLVal);
    appendText(params, advanced.ScalingR, " --scale-r ", advanced.ScalingRVal);
    // The priority switch sits between scaling and the assembly switches, and is empty for other
    // targets or the default priority.
    params += priorityParam(advanced, target);
    if (advanced.DisableMMX)
        params += " --noasm mmx";
    if (advanced.Disable3DNow)
        params += " --noasm 3dnow";
    if (advanced.DisableSSE)
        params += " --noasm sse";
    return params;
}

// Step E15: the absolute threshold of hearing.
std::string athParams(const LameSettings::ExpertAdvanced& advanced) {
    // A disabled ATH returns at once, so every other ATH option is left out even when it is set.
    if (advanced.DisableATH)
        return " --noath";
    std::string params;
    if (advanced.ATHSBOnly)
        params += " --athshort";
    if (advanced.OnlyATH)
        params += " --athonly";
    if (advanced.UseATHType)
        params += " --athtype " + advanced.ATHType.text();
    if (advanced.LowersATH)
        params += " --athlower " + advanced.LowersATHVal.numberText(true);
    if (advanced.UseATHAAType)
        params += " --athaa-type " + advanced.ATHAAType.firstCharacter();
    if (advanced.UseATHAASensitivity)
        params += " --athaa-sensitivity " + advanced.ATHAASensitivity.numberText(true);
    return params;
}

// Steps E16 to E24: byte order, substep, experimental switches, psychoacoustics.
std::string psyParams(const LameSettings::ExpertAdvanced& advanced) {
    std::string params;
    if (advanced.SwapBytes)
        params += " -x";
    if (advanced.UsePseudoSubstep)
        params += " --substep " + advanced.PseudoSubstep.text();
    const std::string expXN = TrimBlanks(advanced.ExpXN);
    const std::string expXM = TrimBlanks(advanced.ExpXM);
    // N is required and M optional: "3" and "" give " -X 3", "3" and "1" give " -X 3,1", and an
    // empty N writes nothing even when M has text.
    if (advanced.ExpX && !expXN.empty())
        params += " -X " + expXN + (expXM.empty() ? "" : "," + expXM);
    if (advanced.ExpY)
        params += " -Y";
    const std::string expZN = TrimBlanks(advanced.ExpZN);
    // Unlike -X, -Z is written even with an empty field, as a bare " -Z".
    if (advanced.ExpZ)
        params += expZN.empty() ? " -Z" : " -Z " + expZN;
    // At most one short-block switch is written: NoShort wins over UseShort, and UseShort over
    // OnlyShort.
    if (advanced.NoShort)
        params += " --noshort";
    else if (advanced.UseShort)
        params += " --short";
    else if (advanced.OnlyShort)
        params += " --allshort";
    if (advanced.DisableTemporal)
        params += " --notemp";
    if (advanced.MSCriterion)
        params += " --nssafejoint";
    appendText(params, advanced.MSTuning, " --nsmsfix ", advanced.MSTuningVal);
    appendText(params, advanced.UseICMasking, " --interch ", advanced.ICMaskingVal);
    appendText(params, advanced.NsBass, " --ns-bass ", advanced.NsBassVal);
    appendText(params, advanced.NsAlto, " --ns-alto ", advanced.NsAltoVal);
    appendText(params, advanced.NsTreble, " --ns-treble ", advanced.NsTrebleVal);
    appendText(params, advanced.NsSfb21, " --ns-sfb21 ", advanced.NsSfb21Val);
    const std::string x = TrimBlanks(advanced.SBThresholdX);
    const std::string y = TrimBlanks(advanced.SBThresholdY);
    // Both X and Y must have text; either one alone writes nothing.
    if (advanced.SBThreshold && !x.empty() && !y.empty())
        params += " --shortthreshold " + x + "," + y;
    return params;
}

// With UseOnlyUserParams set, only the trimmed user text is returned and every other Expert
// setting is ignored; otherwise the user text, when there is any, goes last after a single space.
std::string expertParams(const LameSettings& settings, LameTarget target) {
    const auto& advanced = settings.EXPERT_ADVANCED;
    const std::string userParams = TrimBlanks(advanced.UserParams);
    if (advanced.UseOnlyUserParams)
        return userParams;
    std::string params = basicParams(settings.EXPERT_BASIC) + streamParams(advanced, target) +
                         athParams(advanced) + psyParams(advanced);
    if (!userParams.empty())
        params += " " + userParams;
    return params;
}

} // namespace

// The Simple path writes no user parameters; the user text is read only on the Expert path.
std::string GetEncodingParams(const LameSettings& settings, bool batch, LameTarget target) {
    const bool simple = settings.GENERAL.Mode == ModeChoice::Simple;
    return finished(simple ? simpleParams(settings.SIMPLE) : expertParams(settings, target), batch);
}

// Decoding always starts with --decode and adds the priority, -t, -x and the user text;
// UseOnlyUserParams is not consulted here.
std::string GetDecodingParams(const LameSettings& settings, bool batch, LameTarget target) {
    const auto& advanced = settings.EXPERT_ADVANCED;
    std::string params = " --decode";
    params += priorityParam(advanced, target);
    if (advanced.DisableWritingWAVHeader)
        params += " -t";
    if (advanced.SwapBytes)
        params += " -x";
    const std::string userParams = TrimBlanks(advanced.UserParams);
    if (!userParams.empty())
        params += " " + userParams;
    return finished(params, batch);
}

// Both strings are built with batch false, so they include the file placeholders.
std::string GetMCLText(const LameSettings& settings, const std::string& lamePath,
                       const std::string& decoderPath) {
    const bool encoding = settings.GENERAL.CLParams == CLParamsChoice::Encoding;
    EncoderCommandBuilder builder(lamePath, encoding ? GetEncodingParams(settings, false)
                                                     : GetDecodingParams(settings, false));
    // The pipeline line is added only for encoding with a non-empty decoder path; otherwise the
    // single command line is returned.
    if (!encoding || decoderPath.empty())
        return builder.text();
    builder.setDecoder(decoderPath);
    return builder.text() + "\n" + builder.pipelineText();
}

// Priority indexes 0 to 4 map to 19, 10, 0, -5 and -10, so index 1 gives 10; an index of 5 or
// more, a negative one, or a case where the priority switch is not written gives no value.
std::optional<int> EncoderNiceValue(const LameSettings& settings, bool decoding) {
    static constexpr int niceValues[] = {19, 10, 0, -5, -10};
    const auto& advanced = settings.EXPERT_ADVANCED;
    const int index = advanced.LAMEPriority.index();
    // Decoding always writes the switch; encoding writes it only in Expert mode without
    // UseOnlyUserParams, the same cases in which priorityParam is called.
    const bool switchWritten =
        decoding || (settings.GENERAL.Mode == ModeChoice::Expert && !advanced.UseOnlyUserParams);
    if (!switchWritten || index < 0 || index >= LameDefaultPriority)
        return std::nullopt;
    return niceValues[index];
}

std::string PriorityNotRaisedNote(const LangIni& lang, const LameSettings& settings) {
    // Formats the PriorityNotRaised text from the MAIN section with the priority list's text as
    // its one argument.
    return lang.textWith("MAIN", "PriorityNotRaised",
                         {settings.EXPERT_ADVANCED.LAMEPriority.text()});
}
