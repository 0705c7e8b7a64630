/*
 * Checks the pixel arithmetic of the Simple page's scales: where each bitrate and quality number
 * is drawn, which marks are drawn in what order, colour and weight, and how a panel is centred in
 * a wider space. Every expected left edge is worked out with integer division in the case
 * comments.
 */
#include "settings/panel_placement.h"
#include "settings/simple_scale.h"

#include <gtest/gtest.h>

namespace {

using SimpleScale::MarkColour;

// One number's case: the scale value n, the box width and the text width, with the left edge the
// function must return.
struct LeftCase {
    int n;
    int width;
    int textWidth;
    int expected;
};

TEST(SimpleScale, BitrateNumbersUseIntegerDivisions) {
    const LeftCase cases[] = {
        {8, 300, 6, 6},      // 8*284/312 = 7, less 3, plus 2
        {192, 300, 18, 167}, // 54528/312 = 174 (174.8 dropped), less 9, plus 2
        {320, 300, 18, 275}, // 291, less 9, plus 2, and a further 9 for the last number
        {320, 300, 17, 277}, // odd text width: both halves round down
        {32, 16, 12, -4},    // a box as narrow as its margins puts every number at 0
        {160, 377, 18, 178}, // 160*361/312 = 185 (185.1 dropped), less 9, plus 2
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimpleScale::bitrateLeft(c.n, c.width, c.textWidth), c.expected)
            << c.n << " in " << c.width;
}

TEST(SimpleScale, QualityNumbersUseIntegerDivisions) {
    const LeftCase cases[] = {
        {10, 300, 12, 6},    // 0, less 6, plus the margin 8, plus 4 for "10"
        {50, 300, 12, 128},  // 40*284/90 = 126 (126.2 dropped)
        {80, 301, 13, 223},  // 70*285/90 = 221 (221.7 dropped), less 6
        {100, 300, 18, 283}, // 284, less 9, plus 8
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimpleScale::qualityLeft(c.n, c.width, c.textWidth), c.expected)
            << c.n << " in " << c.width;
}

TEST(SimpleScale, NumbersSitAtTheBottomOfTheBox) {
    EXPECT_EQ(SimpleScale::textTop(16, 14), 2);
}

// Keeps only the values, so the drawing order can be compared as one list.
std::vector<int> values(const std::vector<SimpleScale::Mark>& marks) {
    std::vector<int> result;
    for (const auto& mark : marks)
        result.push_back(mark.value);
    return result;
}

// Only an active scale colours the ends, 8 in maroon and 320 in green, and only 192 is bold. An
// inactive scale draws every mark in the base colour.
TEST(SimpleScale, BitrateMarksInDrawingOrder) {
    const auto active = SimpleScale::bitrateMarks(true);
    EXPECT_EQ(values(active), (std::vector<int>{8, 64, 128, 192, 256, 320, 32, 96, 160, 224}));
    for (const auto& mark : active) {
        const MarkColour expected = mark.value == 8     ? MarkColour::Maroon
                                    : mark.value == 320 ? MarkColour::Green
                                                        : MarkColour::Base;
        EXPECT_EQ(mark.colour, expected) << mark.value;
        EXPECT_EQ(mark.bold, mark.value == 192) << mark.value;
    }
    for (const auto& mark : SimpleScale::bitrateMarks(false))
        EXPECT_EQ(mark.colour, MarkColour::Base) << mark.value;
}

TEST(SimpleScale, QualityMarksInDrawingOrder) {
    const auto active = SimpleScale::qualityMarks(true);
    EXPECT_EQ(values(active), (std::vector<int>{10, 50, 80, 100}));
    EXPECT_EQ(active[0].colour, MarkColour::Maroon);
    EXPECT_EQ(active[3].colour, MarkColour::Green);
    EXPECT_TRUE(active[2].bold);
    EXPECT_FALSE(active[3].bold);
    for (const auto& mark : SimpleScale::qualityMarks(false))
        EXPECT_EQ(mark.colour, MarkColour::Base) << mark.value;
}

// The spare width is halved and rounded up: 601 less 377 is 224, giving 112, while 602 less 377 is
// 225, giving 113. A space no wider than the panel gives 0, never a negative origin.
TEST(PanelPlacement, CentresWithTheOddPixelFirst) {
    EXPECT_EQ(centeredOrigin(601, 377), 112);
    EXPECT_EQ(centeredOrigin(602, 377), 113);
    EXPECT_EQ(centeredOrigin(377, 377), 0);
    EXPECT_EQ(centeredOrigin(300, 377), 0);
}

} // namespace
