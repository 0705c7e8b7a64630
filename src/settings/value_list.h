#pragma once

#include <cstddef>
#include <string>

// A fixed list of the texts a drop-down list shows, in the program's built-in language.
// A translatable list is a pick list of the caption table (its items are the keys
// "<combo>0", "<combo>1", ... of a section), whose shown texts a language file replaces;
// the builders always read the built-in texts, which every translation keeps in the
// places LAME reads. The other lists hold numbers, the same in every language.
struct ValueList {
    const char* const* items; // the items of a list that is not translated, else nullptr
    int count;
    const char* section; // the caption table's section and combo box of a translatable list
    const char* combo;

    constexpr bool translatable() const { return combo != nullptr; }
    std::string item(int index) const;
};

namespace LameLists {

template <std::size_t N> constexpr ValueList makeList(const char* const (&items)[N]) {
    return ValueList{items, static_cast<int>(N), nullptr, nullptr};
}

constexpr ValueList pickList(const char* section, const char* combo, int count) {
    return ValueList{nullptr, count, section, combo};
}

inline constexpr const char* BitrateItems[] = {"320", "256", "224", "192", "160", "128", "112",
                                               "96",  "80",  "64",  "56",  "48",  "40",  "32"};
inline constexpr const char* SamplingFrequencyItems[] = {"48", "44.1", "32",     "24", "22.05",
                                                         "16", "12",   "11.025", "8"};
inline constexpr const char* InputBitwidthItems[] = {"32", "24", "16", "8"};
inline constexpr const char* AthTypeItems[] = {"0", "1", "2"};
inline constexpr const char* SubstepItems[] = {"0", "1", "2"};

inline constexpr ValueList Bitrate = makeList(BitrateItems);
inline constexpr ValueList SamplingFrequency = makeList(SamplingFrequencyItems);
inline constexpr ValueList InputBitwidth = makeList(InputBitwidthItems);
inline constexpr ValueList AthType = makeList(AthTypeItems);
inline constexpr ValueList Substep = makeList(SubstepItems);
inline constexpr ValueList Preset = pickList("LAME_EXPERT_BASIC", "cbPresets", 4);
inline constexpr ValueList VbrQuality = pickList("LAME_EXPERT_BASIC", "cbVBRQuality", 10);
inline constexpr ValueList AlgorithmQuality =
    pickList("LAME_EXPERT_BASIC", "cbAlgorithmQuality", 11);
inline constexpr ValueList SimpleAlgorithm = pickList("LAME_SIMPLE", "cbSimpleAlgorithm", 3);
// The Simple page's list of the same name holds the same texts.
inline constexpr ValueList VbrAlgorithm = pickList("LAME_EXPERT_BASIC", "cbVBRAlgorithm", 3);
inline constexpr ValueList VbrTag = pickList("LAME_EXPERT_BASIC", "cbVBRTag", 3);
inline constexpr ValueList DeEmphasis = pickList("LAME_EXPERT_ADVANCED", "cbDeEmphasis", 3);
inline constexpr ValueList Priority = pickList("LAME_EXPERT_ADVANCED", "cbPriority", 6);
inline constexpr ValueList AthAAType = pickList("LAME_EXPERT_ADVANCED", "cbAthAAType", 4);

} // namespace LameLists
