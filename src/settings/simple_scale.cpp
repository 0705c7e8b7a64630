/*
 * Computes where each number over the Simple page's two sliders is painted and how it looks, and
 * turns a quality slider position into a LAME "-V" level and hint text. Both left-edge functions
 * place a value linearly across the paint box between its margins, then centre the text on that
 * point. The mark lists tell the painter which values to draw, in which colour and whether in
 * bold.
 */
#include "settings/simple_scale.h"

#include <algorithm>

namespace SimpleScale {

namespace {
constexpr int BitrateMax = 320;
constexpr int QualityMin = 10;
constexpr int QualitySpan = 90;
constexpr int QualityFirstShift = 4;
} // namespace

int bitrateLeft(int n, int width, int textWidth) {
    // The divisor is BitrateMax minus Margin, 312. For example, width 377, text 18 wide and n 192
    // give 192*361/312 = 222, minus 9, plus 2, which is 215.
    int left = n * (width - 2 * Margin) / (BitrateMax - Margin) - textWidth / 2 + 2;
    if (n == BitrateMax)
        left -= textWidth / 2;
    return left;
}

int qualityLeft(int n, int width, int textWidth) {
    // Shown quality 10 lands at Margin minus half the text width, and 100 lands at width minus
    // Margin minus half the text width, because (100-10)*(width-16)/90 is width-16.
    int left = (n - QualityMin) * (width - 2 * Margin) / QualitySpan - textWidth / 2 + Margin;
    if (n == QualityMin)
        left += QualityFirstShift;
    return left;
}

int textTop(int boxHeight, int textHeight) {
    return boxHeight - textHeight;
}

std::vector<Mark> bitrateMarks(bool active) {
    const MarkColour low = active ? MarkColour::Maroon : MarkColour::Base;
    const MarkColour high = active ? MarkColour::Green : MarkColour::Base;
    // 192 is the default and stands out in bold; 288 is left out on purpose, the
    // neighbouring 320 needs the room.
    return {{8, low, false},
            {64, MarkColour::Base, false},
            {128, MarkColour::Base, false},
            {192, MarkColour::Base, true},
            {256, MarkColour::Base, false},
            {320, high, false},
            {32, MarkColour::Base, false},
            {96, MarkColour::Base, false},
            {160, MarkColour::Base, false},
            {224, MarkColour::Base, false}};
}

std::vector<Mark> qualityMarks(bool active) {
    const MarkColour low = active ? MarkColour::Maroon : MarkColour::Base;
    const MarkColour high = active ? MarkColour::Green : MarkColour::Base;
    return {{10, low, false},
            {50, MarkColour::Base, false},
            {80, MarkColour::Base, true},
            {100, high, false}};
}

int vbrLevel(int position) {
    // Position 1 gives level 9 and position 10 gives level 0.
    return 10 - position;
}

std::string qualityHint(int position) {
    // Average bitrates of "-V 0" to "-V 9" on typical music, from LAME's usage notes.
    static const int typicalKbps[] = {245, 225, 190, 175, 165, 130, 115, 100, 85, 65};
    // The clamp keeps the table index within 0 to 9 for positions outside 1 to 10; position 0
    // gives level 10, which is clamped to 9.
    const int level = std::clamp(vbrLevel(position), 0, 9);
    return "V" + std::to_string(level) + " ~" + std::to_string(typicalKbps[level]) + " kbps";
}

} // namespace SimpleScale
