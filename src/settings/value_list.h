#pragma once

#include <cstddef>

// A fixed list of the texts a drop-down list shows, in the program's built-in language.
// Lists marked translatable get their shown texts from the language file; the builders
// always read the built-in texts, which every translation keeps in the places LAME reads.
struct ValueList {
    const char* const* items;
    int count;
    bool translatable;

    constexpr const char* item(int index) const { return items[index]; }
};

namespace LameLists {

template <std::size_t N>
constexpr ValueList makeList(const char* const (&items)[N], bool translatable) {
    return ValueList{items, static_cast<int>(N), translatable};
}

inline constexpr const char* BitrateItems[] = {"320", "256", "224", "192", "160", "128", "112",
                                               "96",  "80",  "64",  "56",  "48",  "40",  "32"};
inline constexpr const char* SamplingFrequencyItems[] = {"48", "44.1", "32",     "24", "22.05",
                                                         "16", "12",   "11.025", "8"};
inline constexpr const char* InputBitwidthItems[] = {"32", "24", "16", "8"};
inline constexpr const char* PresetItems[] = {"Medium (~160 kbps)", "Standard (~192 kbps)",
                                              "Extreme (~224 kbps)", "Insane (320 kbps)"};
inline constexpr const char* VbrQualityItems[] = {
    "0 - highest", "1", "2 - recomm.", "3", "4 - default", "5", "6", "7", "8", "9"};
inline constexpr const char* AlgorithmQualityItems[] = {
    "0 - highest quality",  "1", "2 - recommended",  "3",   "4", "5 - LAME default", "6",
    "7 - fast, OK quality", "8", "9 - poor quality", "Auto"};
// The double blanks before the parentheses belong to the texts.
inline constexpr const char* SimpleAlgorithmItems[] = {"High  (slow)", "Standard", "Low  (fast)"};
inline constexpr const char* VbrAlgorithmItems[] = {"Auto", "New  (faster)", "Old  (slower)"};
inline constexpr const char* VbrTagItems[] = {"Default", "Force writing", "Don't write"};
inline constexpr const char* DeEmphasisItems[] = {"n = none", "5 = 0/15 microseconds",
                                                  "c = citt j.17"};
inline constexpr const char* PriorityItems[] = {"0 - Idle", "1 - Low",     "2 - Normal",
                                                "3 - High", "4 - Highest", "LAME default"};
inline constexpr const char* AthTypeItems[] = {"0", "1", "2"};
inline constexpr const char* AthAATypeItems[] = {"0 - none", "1", "2", "3"};
inline constexpr const char* SubstepItems[] = {"0", "1", "2"};

inline constexpr ValueList Bitrate = makeList(BitrateItems, false);
inline constexpr ValueList SamplingFrequency = makeList(SamplingFrequencyItems, false);
inline constexpr ValueList InputBitwidth = makeList(InputBitwidthItems, false);
inline constexpr ValueList Preset = makeList(PresetItems, true);
inline constexpr ValueList VbrQuality = makeList(VbrQualityItems, true);
inline constexpr ValueList AlgorithmQuality = makeList(AlgorithmQualityItems, true);
inline constexpr ValueList SimpleAlgorithm = makeList(SimpleAlgorithmItems, true);
inline constexpr ValueList VbrAlgorithm = makeList(VbrAlgorithmItems, true);
inline constexpr ValueList VbrTag = makeList(VbrTagItems, true);
inline constexpr ValueList DeEmphasis = makeList(DeEmphasisItems, true);
inline constexpr ValueList Priority = makeList(PriorityItems, true);
inline constexpr ValueList AthType = makeList(AthTypeItems, false);
inline constexpr ValueList AthAAType = makeList(AthAATypeItems, true);
inline constexpr ValueList Substep = makeList(SubstepItems, false);

} // namespace LameLists
