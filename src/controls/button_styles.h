#pragma once

class TButtonEx;

// The looks the windows give their buttons, kept in one table so every window applies
// the same one.
class ButtonStyles {
public:
    enum Style {
        Standard,          // "Browse...", "<- FN", Options page, abort and error-log buttons
        FlatTool,          // "Switch Mode", "Minimize to tray" outside the tool bar
        FlatToolOnToolBar, // the tool-bar icon buttons: disabled ones lose their border too
        Encode,            // btnEncode2, "Encode / Decode" on the tool bar
        Reencode,          // btnReencode, "Re-encode MP3" on the tool bar
    };

    static void apply(TButtonEx& button, Style style);
};
