#pragma once

#include <QColor>
#include <QFont>

// A font together with the colour its text is drawn in, as the controls' font
// properties carry both.
struct ControlFont {
    QFont font;
    QColor color;

    bool operator==(const ControlFont& other) const {
        return font == other.font && color == other.color;
    }
};
