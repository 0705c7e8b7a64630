#pragma once

#include <string>
#include <vector>

// The numbers painted above the two sliders of the Simple page: where each one goes and
// how it looks, and what a quality position means to LAME. Pure geometry and numbers, so
// the painting widget only measures texts and draws.
namespace SimpleScale {

enum class MarkColour { Base, Maroon, Green };

struct Mark {
    int value;
    MarkColour colour;
    bool bold;
};

// Margin between the paint box's edges and the slider's first and last positions.
constexpr int Margin = 8;

// Left edge of the bitrate n, for a paint box `width` pixels wide and a number text
// `textWidth` pixels wide. The last number (320) is pulled left by a further half text
// width so it stays inside the box. Integer divisions throughout.
int bitrateLeft(int n, int width, int textWidth);

// Left edge of the shown quality n (10 to 100). "10" moves 4 pixels further right.
int qualityLeft(int n, int width, int textWidth);

// Top edge of the numbers: the box is the text height plus 2 pixels high, the numbers sit
// at its bottom.
int textTop(int boxHeight, int textHeight);

// The numbers in drawing order. `active` is true when the scale's slider is the target;
// only then are the ends drawn in maroon and green.
std::vector<Mark> bitrateMarks(bool active);
std::vector<Mark> qualityMarks(bool active);

// LAME's VBR quality ("-V") of quality slider position 1 to 10: 9 to 0, best last.
int vbrLevel(int position);
// The quality slider's hint at a position: the "-V" level and the typical bitrate LAME's
// documentation gives for it, "V2 ~190 kbps".
std::string qualityHint(int position);

} // namespace SimpleScale
