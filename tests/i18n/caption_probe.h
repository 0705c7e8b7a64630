#pragma once

#include "i18n/caption_table.h"

#include <QString>
#include <ostream>
#include <string>
#include <vector>

// Shows QStrings as text in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class QObject;
class QWidget;

// Test helpers: what a caption target shows, and language files for the tests.
namespace caption_probe {

// The texts the controls named in `target` show for its role, read back from them; empty
// when no such control is there.
std::vector<QString> shownTexts(QWidget* root, const CaptionTarget& target);

// A distinct marker for every key of the table.
std::string markerOf(const CaptionEntry& entry);
// A language file giving every key of the table its marker.
std::string markerLanguageFile();
// What a target must show when its key holds `stored` (no line breaks in it).
QString expectedText(const CaptionTarget& target, const std::string& stored);

// Every (entry, target) of `window` whose control does not show what the current
// language gives it, described for a failure message. `expectMarkers` selects the
// marker file's values, otherwise the defaults.
std::vector<std::string> wrongCaptions(QWidget* root, CaptionWindow window, bool expectMarkers);

// Every visible caption below root that does not fit its control (a label, button, check
// box, radio button, group box or the shown item of a drop-down list narrower than its
// text, or tabs that do not all fit their bar), described for a failure message.
std::vector<std::string> cutOffCaptions(QWidget* root);

} // namespace caption_probe
