#pragma once

#include <QString>

class QIcon;
class QWidget;
class TButtonEx;

// The looks the windows give their buttons, kept in one table so every window applies
// the same one.
class ButtonStyles {
public:
    enum Style {
        Standard,          // "Browse...", "<- FN", Options page, abort and error-log buttons
        FlatTool,          // the "Minimize to tray" buttons, off the tool bar
        FlatToolOnToolBar, // the tool-bar icon buttons and "Switch Mode": disabled ones
                           // lose their border too
        Encode,            // btnEncode2, "Encode / Decode" on the tool bar
        Reencode,          // btnReencode, "Re-encode MP3" on the tool bar
    };

    static void apply(TButtonEx& button, Style style);
    // A new button of the style, with the control's name as object name.
    static TButtonEx* create(Style style, const char* name, QWidget* parent,
                             const QString& text = {});
    // Gives the button the icon as glyph, drawn over the button's own background.
    static void setIconGlyph(TButtonEx& button, const QIcon& icon);
};
