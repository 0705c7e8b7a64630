/*
 * Lists every LameSettings field once, with its section, key and control, and hands each to a
 * visitor. The settings file's writer and reader and LameSettings::operator== each pass their own
 * visitor, so a field left out of this list is neither saved, loaded nor compared. The visitor is
 * called once per field with the LameFieldKey, followed by that field from each record given. It
 * must therefore accept every field type here: bool, ListIndex, SliderPosition, SpinNumber,
 * std::string and the choice enums.
 */
#pragma once

#include "settings/lame_settings.h"

// Where a field of LameSettings lives: its section and key in a settings file (the key
// in the letter case a file is written with) and the name of the control that
// shows it (empty for the choices, whose states name their radio buttons).
struct LameFieldKey {
    // All three point at string literals, which live for the whole program, so a visitor may keep
    // a key after the call returns; control is an empty string, never null, where no control is
    // named.
    const char* section;
    const char* key;
    const char* control;
};

// Calls visit(key, field...) for every field of LameSettings, in the order a settings
// file holds them; with several records, the same field of each is passed side by side.
// The one list of the fields: the file, the comparison and the tests all walk it.
template <class Visitor, class... Records>
void forEachLameField(Visitor&& visit, Records&... records) {
    // Records& deduces const for a const record, so the writer and operator== get read-only fields
    // while the reader, given a mutable record, gets references it can assign. Each records.X...
    // expands to one argument per record: one when saving or loading, two when comparing.
    const char* const general = "GENERAL";
    visit(LameFieldKey{general, "Mode", ""}, records.GENERAL.Mode...);
    visit(LameFieldKey{general, "CLParams", ""}, records.GENERAL.CLParams...);

    const char* const simple = "SIMPLE";
    visit(LameFieldKey{simple, "Target", ""}, records.SIMPLE.Target...);
    visit(LameFieldKey{simple, "EncodingAlgorithm", "cbSimpleAlgorithm"},
          records.SIMPLE.EncodingAlgorithm...);
    // Slider fields are passed as the whole SliderPosition; for Quality that is the position on
    // the page, not LAME's VBR quality, so the file stores the position.
    visit(LameFieldKey{simple, "Bitrate", "tbSimpleBitrate"}, records.SIMPLE.Bitrate...);
    visit(LameFieldKey{simple, "CBR", "chSimpleCbr"}, records.SIMPLE.CBR...);
    visit(LameFieldKey{simple, "Quality", "tbSimpleQuality"}, records.SIMPLE.Quality...);
    visit(LameFieldKey{simple, "VBRAlgorithm", "cbSimpleVbrAlgorithm"},
          records.SIMPLE.VBRAlgorithm...);
    visit(LameFieldKey{simple, "Mono", "chSimpleMono"}, records.SIMPLE.Mono...);

    const char* const basic = "EXPERT_BASIC";
    visit(LameFieldKey{basic, "SettingsType", ""}, records.EXPERT_BASIC.SettingsType...);
    // BitrateFB is visited before Preset although the struct declares it after, because this list
    // follows file order; the writer emits keys in this order, so moving a line changes the key
    // order in a newly written file.
    visit(LameFieldKey{basic, "BitrateFB", "edFreeBitstream"}, records.EXPERT_BASIC.BitrateFB...);
    visit(LameFieldKey{basic, "Preset", "cbPresets"}, records.EXPERT_BASIC.Preset...);
    visit(LameFieldKey{basic, "BitrateType", ""}, records.EXPERT_BASIC.BitrateType...);
    // Written in this letter case by every version; keys compare without case.
    visit(LameFieldKey{basic, "UseVbrQuality", "chVbrQuality"},
          records.EXPERT_BASIC.UseVBRQuality...);
    visit(LameFieldKey{basic, "VBRQuality", "cbVbrQuality"}, records.EXPERT_BASIC.VBRQuality...);
    visit(LameFieldKey{basic, "UseVBRMinMax", "chVbrMinMax"}, records.EXPERT_BASIC.UseVBRMinMax...);
    visit(LameFieldKey{basic, "VBRMinBitrate", "cbVbrMinBitrate"},
          records.EXPERT_BASIC.VBRMinBitrate...);
    visit(LameFieldKey{basic, "VBRMaxBitrate", "cbVbrMaxBitrate"},
          records.EXPERT_BASIC.VBRMaxBitrate...);
    visit(LameFieldKey{basic, "EnforceMinBitrate", "chEnforceMinBitrate"},
          records.EXPERT_BASIC.EnforceMinBitrate...);
    visit(LameFieldKey{basic, "BitrateABR", "edAbrBitrate"}, records.EXPERT_BASIC.BitrateABR...);
    visit(LameFieldKey{basic, "BitrateCBR", "cbCbrBitrate"}, records.EXPERT_BASIC.BitrateCBR...);
    visit(LameFieldKey{basic, "ChannelMode", ""}, records.EXPERT_BASIC.ChannelMode...);
    visit(LameFieldKey{basic, "AlgorithmQuality", "cbAlgorithmQuality"},
          records.EXPERT_BASIC.AlgorithmQuality...);
    visit(LameFieldKey{basic, "VBRTag", "cbVbrTag"}, records.EXPERT_BASIC.VBRTag...);
    visit(LameFieldKey{basic, "VBRAlgorithm", "cbVbrAlgorithm"},
          records.EXPERT_BASIC.VBRAlgorithm...);

    const char* const advanced = "EXPERT_ADVANCED";
// #key turns the member name into the key text, so renaming a member also renames its key, and
// files written before the rename no longer fill that field. The macro is undefined right after
// the list, so it does not reach files that include this header.
#define BREVLIN_ADVANCED(key, control)                                                             \
    visit(LameFieldKey{advanced, #key, control}, records.EXPERT_ADVANCED.key...)
    BREVLIN_ADVANCED(UserParams, "edUserParams");
    BREVLIN_ADVANCED(UseOnlyUserParams, "chUseOnlyUserParams");
    BREVLIN_ADVANCED(DisableBitR, "chDisableBitR");
    BREVLIN_ADVANCED(ISO, "chISO");
    BREVLIN_ADVANCED(UseDeEmphasis, "chDeEmphasis");
    BREVLIN_ADVANCED(DeEmphasis, "cbDeEmphasis");
    BREVLIN_ADVANCED(RGMode, "");
    BREVLIN_ADVANCED(CRC, "chCrc");
    BREVLIN_ADVANCED(Copyright, "chCopyright");
    BREVLIN_ADVANCED(Original, "chOriginal");
    // A flag and its value text are separate fields, so the text is saved, loaded and compared
    // even while its flag is off; the same holds for the filter, ATH, Exp, MS, masking,
    // noise-shaping and threshold pairs below.
    BREVLIN_ADVANCED(Scaling, "chScale");
    BREVLIN_ADVANCED(ScalingVal, "edScale");
    BREVLIN_ADVANCED(ScalingL, "chScaleL");
    BREVLIN_ADVANCED(ScalingLVal, "edScaleL");
    BREVLIN_ADVANCED(ScalingR, "chScaleR");
    BREVLIN_ADVANCED(ScalingRVal, "edScaleR");
    BREVLIN_ADVANCED(RawPCM, "chRaw");
    BREVLIN_ADVANCED(InputFreq, "cbInputFrequency");
    BREVLIN_ADVANCED(InputBitwidth, "cbInputBitwidth");
    BREVLIN_ADVANCED(DownmixToMono, "chDownmix");
    BREVLIN_ADVANCED(LAMEPriority, "cbPriority");
    BREVLIN_ADVANCED(DisableMMX, "chDisableMmx");
    BREVLIN_ADVANCED(Disable3DNow, "chDisable3dnow");
    BREVLIN_ADVANCED(DisableSSE, "chDisableSse");
    BREVLIN_ADVANCED(DisableWritingWAVHeader, "chDisableWavHeader");
    BREVLIN_ADVANCED(SwapBytes, "chSwapBytes");
    BREVLIN_ADVANCED(UsePseudoSubstep, "chSubstep");
    BREVLIN_ADVANCED(PseudoSubstep, "cbSubstep");
    BREVLIN_ADVANCED(Filters, "");
    BREVLIN_ADVANCED(UseLFilter, "chLFilter");
    BREVLIN_ADVANCED(LFilterVal, "edLFilter");
    BREVLIN_ADVANCED(UseLFilterWidth, "chLFilterWidth");
    BREVLIN_ADVANCED(LFilterWidthVal, "edLFilterWidth");
    BREVLIN_ADVANCED(UseHFilter, "chHFilter");
    BREVLIN_ADVANCED(HFilterVal, "edHFilter");
    BREVLIN_ADVANCED(UseHFilterWidth, "chHFilterWidth");
    BREVLIN_ADVANCED(HFilterWidthVal, "edHFilterWidth");
    BREVLIN_ADVANCED(UseOutputFreq, "chOutputFrequency");
    BREVLIN_ADVANCED(OutputFreq, "cbOutputFrequency");
    BREVLIN_ADVANCED(DisableATH, "chAthDisable");
    BREVLIN_ADVANCED(ATHSBOnly, "chAthShort");
    BREVLIN_ADVANCED(OnlyATH, "chAthOnly");
    BREVLIN_ADVANCED(UseATHType, "chAthType");
    BREVLIN_ADVANCED(ATHType, "cbAthType");
    BREVLIN_ADVANCED(LowersATH, "chAthLower");
    BREVLIN_ADVANCED(LowersATHVal, "edAthLower");
    BREVLIN_ADVANCED(UseATHAAType, "chAthAAType");
    BREVLIN_ADVANCED(ATHAAType, "cbAthAAType");
    BREVLIN_ADVANCED(UseATHAASensitivity, "chAthAASensitivity");
    BREVLIN_ADVANCED(ATHAASensitivity, "edAthAASensitivity");
    // ExpX carries two texts and ExpY none; each text is its own key, so each new text needs its
    // own line here.
    BREVLIN_ADVANCED(ExpX, "chExpX");
    BREVLIN_ADVANCED(ExpXN, "edExpXN");
    BREVLIN_ADVANCED(ExpXM, "edExpXM");
    BREVLIN_ADVANCED(ExpY, "chExpY");
    BREVLIN_ADVANCED(ExpZ, "chExpZ");
    BREVLIN_ADVANCED(ExpZN, "edExpZN");
    BREVLIN_ADVANCED(NoShort, "chPsyNoShort");
    BREVLIN_ADVANCED(UseShort, "chPsyUseShort");
    BREVLIN_ADVANCED(OnlyShort, "chPsyOnlyShort");
    BREVLIN_ADVANCED(DisableTemporal, "chDisableTemporal");
    BREVLIN_ADVANCED(MSCriterion, "chMSCriterion");
    BREVLIN_ADVANCED(MSTuning, "chMSTuning");
    BREVLIN_ADVANCED(MSTuningVal, "edMSTuning");
    BREVLIN_ADVANCED(UseICMasking, "chInterChannel");
    BREVLIN_ADVANCED(ICMaskingVal, "edInterChannel");
    BREVLIN_ADVANCED(NsBass, "chNsBass");
    BREVLIN_ADVANCED(NsBassVal, "edNsBass");
    BREVLIN_ADVANCED(NsAlto, "chNsAlto");
    BREVLIN_ADVANCED(NsAltoVal, "edNsAlto");
    BREVLIN_ADVANCED(NsTreble, "chNsTreble");
    BREVLIN_ADVANCED(NsTrebleVal, "edNsTreble");
    BREVLIN_ADVANCED(NsSfb21, "chNsSfb21");
    BREVLIN_ADVANCED(NsSfb21Val, "edNsSfb21");
    // SBThreshold and its two texts are the last fields visited, so they are the last keys a save
    // writes.
    BREVLIN_ADVANCED(SBThreshold, "chShortBlockThreshold");
    BREVLIN_ADVANCED(SBThresholdX, "edShortBlockThresholdX");
    BREVLIN_ADVANCED(SBThresholdY, "edShortBlockThresholdY");
#undef BREVLIN_ADVANCED
}
