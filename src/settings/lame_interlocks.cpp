/*
 * Works out which named controls of the three settings pages are enabled, from the settings alone.
 * Each page function derives a few booleans from its part of the settings and appends name/flag
 * pairs in groups through add; allStates joins the three lists in the order Basic, Advanced,
 * Simple. Nothing here touches a widget or a value: the result is only a list of names with flags
 * that the caller applies.
 */
#include "settings/lame_interlocks.h"

#include "util/number_text.h"

#include <initializer_list>

namespace LameInterlocks {

namespace {

// Appends one entry per name, in the given order, all with the same flag.
void add(std::vector<ControlState>& states, std::initializer_list<const char*> controls,
         bool enabled) {
    for (const char* control : controls)
        states.push_back({control, enabled});
}

} // namespace

std::vector<ControlState> basicPageStates(const LameSettings& settings) {
    const auto& basic = settings.EXPERT_BASIC;
    const bool preset = basic.SettingsType == SettingsTypeChoice::Preset;
    const bool freeBitstream = basic.SettingsType == SettingsTypeChoice::FB;
    const bool custom = basic.SettingsType == SettingsTypeChoice::Custom;
    // Each bitrate type also needs custom settings, so with a preset or free bitstream every
    // custom bitrate field is greyed whatever BitrateType is stored; for example Preset with ABR
    // stored disables edAbrBitrate.
    const bool vbr = custom && basic.BitrateType == BitrateTypeChoice::VBR;
    const bool abr = custom && basic.BitrateType == BitrateTypeChoice::ABR;
    const bool cbr = custom && basic.BitrateType == BitrateTypeChoice::CBR;

    std::vector<ControlState> states;
    add(states, {"lblPreset", "cbPresets"}, preset);
    add(states, {"lblFBBitrate", "edFreeBitstream", "udFreeBitstream"}, freeBitstream);
    add(states, {"rbVbr", "rbAbr", "rbCbr"}, custom);
    add(states, {"lblCbrBitrate", "cbCbrBitrate"}, cbr);
    add(states, {"lblAbrBitrate", "edAbrBitrate", "udAbrBitrate"}, abr);
    add(states, {"chVbrQuality", "chVbrMinMax"}, vbr);
    // The VBR quality list needs custom settings, VBR and its own check box: custom ABR with
    // UseVBRQuality set still leaves it greyed.
    add(states, {"cbVbrQuality"}, vbr && basic.UseVBRQuality);
    // The enforce check box follows the min/max check box, just as -F is written only together
    // with -b and -B.
    add(states, {"cbVbrMinBitrate", "cbVbrMaxBitrate", "chEnforceMinBitrate"},
        vbr && basic.UseVBRMinMax);
    // The same condition under which the tag and algorithm switches are written.
    add(states, {"gbVBRParams", "cbVbrTag", "cbVbrAlgorithm"}, preset || abr || vbr);
    return states;
}

std::vector<ControlState> advancedPageStates(const LameSettings& settings) {
    const auto& advanced = settings.EXPERT_ADVANCED;
    const bool customFilters = advanced.Filters == FiltersChoice::C;
    const bool ath = !advanced.DisableATH;

    std::vector<ControlState> states;
    add(states, {"chLFilter", "chLFilterWidth", "chHFilter", "chHFilterWidth"}, customFilters);
    add(states, {"edLFilter"}, customFilters && advanced.UseLFilter);
    add(states, {"edLFilterWidth"}, customFilters && advanced.UseLFilterWidth);
    add(states, {"edHFilter"}, customFilters && advanced.UseHFilter);
    add(states, {"edHFilterWidth"}, customFilters && advanced.UseHFilterWidth);
    // Listed with a constant true so applying the list always re-enables it; chSwapBytes below is
    // handled the same way.
    add(states, {"chOutputFrequency"}, true);
    add(states, {"cbOutputFrequency"}, advanced.UseOutputFreq);
    add(states, {"cbDeEmphasis"}, advanced.UseDeEmphasis);
    add(states, {"cbInputFrequency", "cbInputBitwidth", "chDownmix"}, advanced.RawPCM);
    add(states, {"chSwapBytes"}, true);
    add(states, {"edScale"}, advanced.Scaling);
    add(states, {"edScaleL"}, advanced.ScalingL);
    add(states, {"edScaleR"}, advanced.ScalingR);
    // When ATH is disabled every other ATH option is greyed, matching the ATH parameters, which
    // then write only --noath.
    add(states,
        {"chAthShort", "chAthOnly", "chAthType", "chAthLower", "chAthAAType", "chAthAASensitivity"},
        ath);
    // Each ATH value needs both ATH enabled and its own check box; for example UseATHType with
    // DisableATH set leaves cbAthType greyed.
    add(states, {"cbAthType"}, ath && advanced.UseATHType);
    add(states, {"edAthLower", "udAthLower"}, ath && advanced.LowersATH);
    add(states, {"cbAthAAType"}, ath && advanced.UseATHAAType);
    add(states, {"edAthAASensitivity", "udAthAASensitivity"}, ath && advanced.UseATHAASensitivity);
    add(states, {"cbSubstep"}, advanced.UsePseudoSubstep);
    // NoShort greys the other two short-block options, as --noshort wins over --short and
    // --allshort when the parameters are built.
    add(states, {"chPsyUseShort", "chPsyOnlyShort"}, !advanced.NoShort);
    add(states, {"edMSTuning"}, advanced.MSTuning);
    add(states, {"edNsBass"}, advanced.NsBass);
    add(states, {"edNsAlto"}, advanced.NsAlto);
    add(states, {"edNsTreble"}, advanced.NsTreble);
    add(states, {"edNsSfb21"}, advanced.NsSfb21);
    add(states, {"edShortBlockThresholdX", "edShortBlockThresholdY"}, advanced.SBThreshold);
    add(states, {"edInterChannel"}, advanced.UseICMasking);
    // Both -X fields follow the -X check box, though the switch is written only when the N field
    // holds text.
    add(states, {"edExpXN", "edExpXM"}, advanced.ExpX);
    add(states, {"edExpZN"}, advanced.ExpZ);
    return states;
}

std::vector<ControlState> simplePageStates(const LameSettings& settings) {
    const auto& simple = settings.SIMPLE;
    const bool bitrate = simple.Target == TargetChoice::Bitrate;
    // Target has only two values, so exactly one of these two flags is true.
    const bool quality = simple.Target == TargetChoice::Quality;

    std::vector<ControlState> states;
    add(states, {"tbSimpleBitrate"}, bitrate);
    // Only a bitrate LAME accepts as a CBR preset can be constant; the check mark stays
    // and simply has no effect on other bitrates.
    add(states, {"chSimpleCbr"}, bitrate && IsValidBitrate(simple.Bitrate.position()));
    add(states, {"lblSimpleBitrate", "lblSimpleBitrateValue", "gbSimpleBitrate"}, bitrate);
    add(states,
        {"tbSimpleQuality", "cbSimpleVbrAlgorithm", "lblSimpleQuality", "lblSimpleQualityValue",
         "lblSimpleVbrAlgorithm", "gbSimpleQuality"},
        quality);
    return states;
}

// The Basic list is copied first and the Advanced and Simple lists are appended after it, so names
// appear in that page order.
std::vector<ControlState> allStates(const LameSettings& settings) {
    std::vector<ControlState> states = basicPageStates(settings);
    for (auto part : {advancedPageStates(settings), simplePageStates(settings)})
        states.insert(states.end(), part.begin(), part.end());
    return states;
}

} // namespace LameInterlocks
