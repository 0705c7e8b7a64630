/*
 * Builds the file dialogs' filters from the current language file. The open dialog's filter is
 * joined from numbered pieces. The list-file filters and the extension come from MAIN keys, with
 * the caption table's defaults as fallback. nameFilters turns any of these filters into dialog
 * name filters.
 */
#include "i18n/dialog_filters.h"

#include "i18n/caption_table.h"
#include "i18n/lang_ini.h"

const char* const DialogFilters::DesignOpenDialogFilter =
    "All supported files|*.wav;*.pcm;*.aif;*.aiff;*.raw;*.mp3;*.mp2;*.mp1";

namespace {

std::string lookedUp(const char* key) {
    return GetLangStr("MAIN", key, CaptionTable::defaultText("MAIN", key));
}

} // namespace

std::string DialogFilters::openDialogFilter() {
    std::string filter;
    for (int n = 0; n < CaptionTable::OpenDialogFilterCount; ++n) {
        const std::string value = LangIni::read("MAIN", "OpenDialogFilter" + std::to_string(n), "");
        if (!value.empty())
            filter += value + "|";
    }
    // One left-to-right pass, as a piece may already end in "|".
    std::string joined;
    // Each piece gets a trailing "|", so "Wave|*.wav" and "MP3|*.mp3|" give
    // "Wave|*.wav|MP3|*.mp3||", and this pass turns that into "Wave|*.wav|MP3|*.mp3|".
    for (std::size_t i = 0; i < filter.size(); ++i) {
        joined += filter[i];
        if (filter[i] == '|' && i + 1 < filter.size() && filter[i + 1] == '|')
            ++i;
    }
    return joined.empty() ? CaptionTable::FallbackOpenDialogFilter : joined;
}

std::string DialogFilters::openFileListFilter() {
    return lookedUp("OpenDialogFL");
}

std::string DialogFilters::saveFileListFilter() {
    return lookedUp("SaveDialogFL");
}

std::string DialogFilters::fileListExtension() {
    return lookedUp("FLExt");
}

QStringList DialogFilters::nameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList names;
    // Parts are taken in description/pattern pairs; an unpaired last part, such as the empty one
    // after a trailing "|", is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        names << parts[i].trimmed() + " (" + patterns.join(QLatin1Char(' ')) + ")";
    }
    return names;
}
