#pragma once

// The named states of the settings shown by groups of radio buttons. Each choice has a
// table of its states: the word a settings file stores, the radio button (or tab) that
// shows the state, and the key that reads the state back from a file.
enum class ModeChoice { Simple, Expert };
enum class CLParamsChoice { Encoding, Decoding };
enum class TargetChoice { Bitrate, Quality };
enum class SettingsTypeChoice { Preset, Custom, FB };
enum class BitrateTypeChoice { VBR, ABR, CBR };
enum class ChannelModeChoice { Auto, S, J, F, D, M };
enum class RGModeChoice { Auto, F, A, D };
enum class FiltersChoice { Auto, D, C };

template <class Choice> struct ChoiceOption {
    Choice value;
    const char* word;    // stored in settings files
    const char* control; // the name of the radio button or tab showing it
    // How a stored value is read back, after upper-casing and trimming it: a key of one
    // character matches the value's first character, a longer key the whole value; the
    // option with an empty key is the one every other value reads as.
    const char* readKey;
};

template <class Choice> struct ChoiceTable;

template <> struct ChoiceTable<ModeChoice> {
    static constexpr ChoiceOption<ModeChoice> options[] = {
        {ModeChoice::Simple, "Simple", "tsSimple", "S"},
        {ModeChoice::Expert, "Expert", "tsExpert", ""},
    };
};

template <> struct ChoiceTable<CLParamsChoice> {
    static constexpr ChoiceOption<CLParamsChoice> options[] = {
        {CLParamsChoice::Encoding, "Encoding", "rbCLEncoding", "E"},
        {CLParamsChoice::Decoding, "Decoding", "rbCLDecoding", ""},
    };
};

template <> struct ChoiceTable<TargetChoice> {
    static constexpr ChoiceOption<TargetChoice> options[] = {
        {TargetChoice::Bitrate, "Bitrate", "rbSimpleBitrate", ""},
        {TargetChoice::Quality, "Quality", "rbSimpleQuality", "Q"},
    };
};

template <> struct ChoiceTable<SettingsTypeChoice> {
    static constexpr ChoiceOption<SettingsTypeChoice> options[] = {
        {SettingsTypeChoice::Preset, "Preset", "rbLamePresets", ""},
        {SettingsTypeChoice::Custom, "Custom", "rbLameCustom", "C"},
        {SettingsTypeChoice::FB, "FB", "rbFreeBitstream", "F"},
    };
};

template <> struct ChoiceTable<BitrateTypeChoice> {
    static constexpr ChoiceOption<BitrateTypeChoice> options[] = {
        {BitrateTypeChoice::VBR, "VBR", "rbVbr", "V"},
        {BitrateTypeChoice::ABR, "ABR", "rbAbr", "A"},
        {BitrateTypeChoice::CBR, "CBR", "rbCbr", ""},
    };
};

template <> struct ChoiceTable<ChannelModeChoice> {
    static constexpr ChoiceOption<ChannelModeChoice> options[] = {
        {ChannelModeChoice::Auto, "Auto", "rbChannelModeAuto", ""},
        {ChannelModeChoice::S, "S", "rbStereo", "S"},
        {ChannelModeChoice::J, "J", "rbJointStereo", "J"},
        {ChannelModeChoice::F, "F", "rbForced", "F"},
        {ChannelModeChoice::D, "D", "rbDualChannels", "D"},
        {ChannelModeChoice::M, "M", "rbMono", "M"},
    };
};

// "Auto" is decided by the whole word, before the first character: "Accurate" is A.
template <> struct ChoiceTable<RGModeChoice> {
    static constexpr ChoiceOption<RGModeChoice> options[] = {
        {RGModeChoice::Auto, "Auto", "rbRGAuto", "AUTO"},
        {RGModeChoice::F, "F", "rbRGFast", ""},
        {RGModeChoice::A, "A", "rbRGAccurate", "A"},
        {RGModeChoice::D, "D", "rbRGDisable", "D"},
    };
};

template <> struct ChoiceTable<FiltersChoice> {
    static constexpr ChoiceOption<FiltersChoice> options[] = {
        {FiltersChoice::Auto, "Auto", "rbFiltersDefault", ""},
        {FiltersChoice::D, "D", "rbFiltersDisable", "D"},
        {FiltersChoice::C, "C", "rbFiltersCustom", "C"},
    };
};

// The word a settings file stores for a state.
template <class Choice> const char* ChoiceWord(Choice value) {
    for (const auto& option : ChoiceTable<Choice>::options)
        if (option.value == value)
            return option.word;
    return "";
}
