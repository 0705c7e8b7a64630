/*
 * Builds the file-dialog filters from built-in captions or from a language file's MAIN section. It
 * also turns the pipe-separated "description|masks" pairs into the ";;"-joined form that Qt's
 * dialogs read.
 */
#include "filelist/file_dialog_filters.h"

#include "i18n/caption_table.h"
#include "util/ini_file.h"

#include <vector>

namespace {

std::string builtIn(const char* key) {
    return CaptionTable::defaultText("MAIN", key);
}

// The first open filter of the built-in texts names every supported kind.
std::string supportedMasks() {
    const std::string all = builtIn("OpenDialogFilter0");
    // Without a "|" the whole text is returned, since npos + 1 wraps to 0.
    return all.substr(all.find('|') + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept: "a||b" gives "a", "", "b".
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement is not scanned again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A description that ends by naming its masks, "WAV files (*.wav)", without them: Qt's
// dialog shows the masks it is given in parentheses after the description, and takes the
// masks from there. A closing part without a mask, "(WAV, MP3, ...)", is description.
std::string withoutShownMasks(const std::string& description) {
    const std::size_t open = description.rfind('(');
    // The masks must be in the last parenthesis, the text must end with ")", and that part must
    // hold a "*". An empty description returns at the first test.
    if (open == std::string::npos || description.back() != ')' ||
        description.find('*', open) == std::string::npos)
        return description;
    std::size_t end = open;
    // Blanks before the parenthesis go with it: "WAV files (*.wav)" gives "WAV files".
    while (end > 0 && description[end - 1] == ' ')
        --end;
    return description.substr(0, end);
}

} // namespace

FileDialogFilters FileDialogFilters::builtInFilters() {
    return {"All supported files|" + supportedMasks(), builtIn("OpenDialogFL"),
            builtIn("SaveDialogFL"), builtIn("FLExt")};
}

FileDialogFilters FileDialogFilters::InitFilters(const IniFile& languageFile) {
    std::string open;
    for (int n = 0; n <= 20; ++n) {
        const std::string key = "OpenDialogFilter" + std::to_string(n);
        // Each key that is present adds its text and a "|". All 21 keys are tried, so numbers may
        // be skipped.
        if (languageFile.hasKey("MAIN", key))
            open += languageFile.readString("MAIN", key, "") + "|";
    }
    // A value that already ends in "|" yields "||" once its separator is added; this folds it back
    // to one.
    replaceAll(open, "||", "|");
    if (open.empty())
        open = builtIn("OpenDialogFilter0");
    return {open, languageFile.readString("MAIN", "OpenDialogFL", builtIn("OpenDialogFL")),
            languageFile.readString("MAIN", "SaveDialogFL", builtIn("SaveDialogFL")),
            languageFile.readString("MAIN", "FLExt", builtIn("FLExt"))};
}

std::string FileDialogFilters::toQtFilter(const std::string& filter) {
    const std::vector<std::string> parts = split(filter, '|');
    std::string result;
    // Parts are read in pairs, and a lone trailing part, as left by a closing "|", is ignored.
    // Example: "WAV files (*.wav)|*.wav;*.wave|" gives "WAV files (*.wav *.wave)".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // Empty pairs, as left by a "||" still in the text, are skipped.
        if (parts[i].empty() && parts[i + 1].empty())
            continue;
        std::string patterns = parts[i + 1];
        replaceAll(patterns, ";", " ");
        if (!result.empty())
            result += ";;";
        const std::string description = withoutShownMasks(parts[i]);
        result += (description.empty() ? "" : description + " ") + "(" + patterns + ")";
    }
    return result;
}
