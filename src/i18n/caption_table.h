#pragma once

#include <string>
#include <vector>

// The window a caption belongs to.
enum class CaptionWindow { Main, Progress, Errors, Query };

// How a caption reaches its control.
enum class CaptionRole {
    Text,             // label, button, check box, radio button, group box; action text and hint
    MenuText,         // a menu's title or a menu item's text, no hint
    Hint,             // only the hint (tool tip)
    TabText,          // the tab of the named page
    ComboItem,        // item `index` of the named combo box
    ColumnHeader,     // header of column `index` of the named list view
    WindowTitle,      // the window's own title
    TextLeadingBlank, // text with one blank put in front unless it begins with one
    TextInSimpleMode, // text, set only while the Simple page is shown
    TextInExpertMode, // text, set only while the Expert pages are shown
};

struct CaptionTarget {
    CaptionWindow window;
    std::string objectName; // compared without letter case
    CaptionRole role;
    int index = -1; // combo item or list column
};

enum class CaptionKind {
    Caption,      // set on its targets whenever the window loads its captions
    ComboItem,    // one item of a translatable pick list
    Message,      // looked up at the moment it is shown
    DialogFilter, // a piece of a file dialog's filter, read when the filters are rebuilt
};

// One (section, key) of a language file with its built-in English text. Defaults are
// kept in their stored form: "\n" is the two characters backslash and n.
struct CaptionEntry {
    std::string section;
    std::string key;
    std::string defaultText;
    CaptionKind kind;
    std::vector<CaptionTarget> targets;
};

// Every text of the four windows that a language file may replace, in lookup order,
// section by section. The windows' caption loads walk it; "English.ini" is generated
// from it.
class CaptionTable {
public:
    static const std::vector<CaptionEntry>& entries();
    // The caption sections in the order the main window loads them.
    static const std::vector<std::string>& sections();
    // The entry of (section, key), compared without letter case, or nullptr.
    static const CaptionEntry* find(const std::string& section, const std::string& key);
    // The built-in text of (section, key); empty for a key the table does not hold.
    static std::string defaultText(const std::string& section, const std::string& key);

    // Icon-only tool-bar buttons of the main window: their captions are emptied.
    static const std::vector<std::string>& iconButtons();
    // The page whose tab a section's "Caption" sets, or empty.
    static std::string tabPageOf(const std::string& section);

    // The text of "English.ini": every key of the table with its default.
    static std::string englishLanguageFile();
};
