/*
 * Recomputes the name preview whenever anything that shapes the output name changes. That covers
 * the pattern, the output folder, four option switches, and the list's actions and selection
 * flags. Every one of these signals goes to refresh, which calls the firstOutput callback only
 * while the preview is meant to show.
 */
#include "shell/output_name_preview.h"

#include "filelist/file_list.h"
#include "shell/in_out_page.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

OutputNamePreview::OutputNamePreview(InOutPage& page, FileList& list,
                                     std::function<std::string()> firstOutput, QObject* parent)
    : QObject(parent), m_page(page), m_firstOutput(std::move(firstOutput)) {
    connect(page.edNamePattern, &QLineEdit::textChanged, this, &OutputNamePreview::refresh);
    connect(page.edOutDir, &QLineEdit::textChanged, this, &OutputNamePreview::refresh);
    // Every toggle of these switches, on or off, refreshes the preview.
    for (QAbstractButton* choice : std::initializer_list<QAbstractButton*>{
             page.chNamesFromTags, page.rbUseBelow, page.chKeepFolders, page.chSafeNames})
        connect(choice, &QAbstractButton::toggled, this, &OutputNamePreview::refresh);
    connect(&list, &FileList::actionsChanged, this, &OutputNamePreview::refresh);
    connect(&list, &FileList::selectionFlagsChanged, this, &OutputNamePreview::refresh);
}

void OutputNamePreview::refresh() {
    // The tags are read only while the preview shows.
    const bool shown = m_page.rbUseBelow->isChecked() && m_page.chNamesFromTags->isChecked();
    // When the preview is not shown, an empty string is passed and the callback, with its tag
    // reading, is not called at all.
    m_page.showNamePreview(shown ? m_firstOutput() : std::string());
}
