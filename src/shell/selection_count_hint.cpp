#include "shell/selection_count_hint.h"

#include "filelist/file_list.h"
#include "i18n/lang_ini.h"

#include <QAction>
#include <QLabel>

// Keeps the encode action's tooltip and status tip, and a status-bar label, in step with the file
// list. refresh runs once here and again on each actionsChanged or selectionFlagsChanged.
// Everything is held by reference, so the list, action, label and language must outlive this
// object.
SelectionCountHint::SelectionCountHint(FileList& list, QAction& encode, QLabel& statusLabel,
                                       const LangIni& lang, QObject* parent)
    : QObject(parent), m_list(list), m_encode(encode), m_statusLabel(statusLabel), m_lang(lang) {
    connect(&list, &FileList::actionsChanged, this, &SelectionCountHint::refresh);
    connect(&list, &FileList::selectionFlagsChanged, this, &SelectionCountHint::refresh);
    refresh();
}

QString SelectionCountHint::text(const LangIni& lang, int selected, int rows) {
    return QString::fromStdString(lang.textWith("MAIN", "SelectedToConvert",
                                                {std::to_string(selected), std::to_string(rows)}));
}

void SelectionCountHint::refresh() {
    const int rows = m_list.count();
    // With 0 rows the text stays empty and the label is hidden. With 1 of 35 selected, the
    // SelectedToConvert caption receives "1" and "35".
    const QString counted = rows == 0 ? QString() : text(m_lang, m_list.selectedCount(), rows);
    m_statusLabel.setText(counted);
    m_statusLabel.setVisible(rows > 0);
    // The hint names the command itself while there is nothing to count.
    const QString hint = counted.isEmpty() ? m_encode.text().section('\t', 0, 0) : counted;
    m_encode.setToolTip(hint);
    m_encode.setStatusTip(hint);
}
