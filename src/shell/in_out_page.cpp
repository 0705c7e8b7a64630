/*
 * Builds the Input / Output page: an empty panel that later receives the file list, and the
 * output-folder group with its naming options and a path preview. Toggling "Use below" or the tags
 * box reruns updateNameControls, which enables or hides the controls that depend on them. The
 * preview keeps its whole text in m_namePreview and is re-elided from that text on every resize of
 * its label, so shrinking and regrowing never loses characters. showOptions and takeOptions move
 * the same flags and the pattern between the controls and ProgramSettings.
 */
#include "shell/in_out_page.h"

#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "engine/file_name_pattern.h"
#include "i18n/captioned.h"
#include "shell/named.h"
#include "shell/program_settings.h"
#include "util/byte_text.h"
#include "util/home_path.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

InOutPage::InOutPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsInOut");
    lblInputFiles = captioned(new QLabel(this), "lblInputFiles");
    pnFileList = named(new QWidget(this), "pnFileList");
    // The layout is kept so setFileListWidget can add the list later; zero margins let the list
    // fill the panel edge to edge.
    m_listLayout = new QVBoxLayout(pnFileList);
    m_listLayout->setContentsMargins(0, 0, 0, 0);

    pnOptions = named(new QWidget(this), "pnOptions");
    gbOutDir = captioned(new QGroupBox(pnOptions), "gbOutDir");
    rbOutIn = captioned(new QRadioButton(gbOutDir), "rbOutIn");
    rbUseBelow = named(new QRadioButton("Use below:", gbOutDir), "rbUseBelow");
    edOutDir = named(new QLineEdit(gbOutDir), "edOutDir");
    btnBrowseOutDir = ButtonStyles::create(ButtonStyles::Standard, "btnBrowseOutDir", gbOutDir,
                                           CaptionApplier::builtInText("btnBrowseOutDir"));
    rbOutIn->setChecked(true);
    // Leaving the box shows the folder it names: "~/Music" becomes the full path.
    connect(edOutDir, &QLineEdit::editingFinished, this,
            [this] { setOutputFolder(ByteText::toBytes(edOutDir->text())); });
    auto* outLayout = new QGridLayout(gbOutDir);
    outLayout->addWidget(rbOutIn, 0, 0, 1, 2);
    outLayout->addWidget(rbUseBelow, 1, 0, 1, 2);
    outLayout->addWidget(edOutDir, 2, 0);
    outLayout->addWidget(btnBrowseOutDir, 2, 1);
    chKeepFolders = captioned(new QCheckBox(gbOutDir), "chKeepFolders");
    chNamesFromTags = captioned(new QCheckBox(gbOutDir), "chNamesFromTags");
    chSafeNames = captioned(new QCheckBox(gbOutDir), "chSafeNames");
    // The name choice shares the line of the folder choice: the file list keeps its height.
    auto* foldersLayout = new QHBoxLayout;
    foldersLayout->addWidget(chKeepFolders);
    foldersLayout->addWidget(chSafeNames);
    foldersLayout->addStretch(1);
    outLayout->addLayout(foldersLayout, 3, 0, 1, 2);
    edNamePattern = named(new QLineEdit(gbOutDir), "edNamePattern");
    edNamePattern->setText(FileNamePattern::DefaultPattern);
    // The box and its pattern share a line: the file list above keeps its height.
    auto* namesLayout = new QHBoxLayout;
    namesLayout->addWidget(chNamesFromTags);
    namesLayout->addWidget(edNamePattern, 1);
    outLayout->addLayout(namesLayout, 4, 0, 1, 2);
    lblNamePreview = named(new QLabel(gbOutDir), "lblNamePreview");
    // A long path never widens the window: it loses its middle to the label's width.
    lblNamePreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The page filters the label's events so eventFilter can re-elide the preview whenever the
    // label's width changes.
    lblNamePreview->installEventFilter(this);
    outLayout->addWidget(lblNamePreview, 5, 0, 1, 2);
    connect(rbUseBelow, &QRadioButton::toggled, this, &InOutPage::updateNameControls);
    connect(chNamesFromTags, &QCheckBox::toggled, this, &InOutPage::updateNameControls);
    // Runs once at start, so the initial state (output beside the input, tags box unchecked)
    // disables the folder options and hides the preview before any toggle fires.
    updateNameControls();

    chDeleteInput =
        named(new QCheckBox("Delete input files after encoding", pnOptions), "chDeleteInput");
    chRemoveFromList = captioned(new QCheckBox(pnOptions), "chRemoveFromList");
    chOverwrite = captioned(new QCheckBox(pnOptions), "chOverwrite");
    chSkipExisting = captioned(new QCheckBox(pnOptions), "chSkipExisting");
    // One excludes the other: checking one unchecks the other.
    connect(chOverwrite, &QCheckBox::toggled, this, [this](bool on) {
        // Unchecking does nothing, so both boxes may end unchecked; the other box's own handler
        // then sees false and stops, so the pair never loops.
        if (on)
            chSkipExisting->setChecked(false);
    });
    connect(chSkipExisting, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chOverwrite->setChecked(false);
    });
    chRemoveFromList->setChecked(true);
    auto* optionsLayout = new QVBoxLayout(pnOptions);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addWidget(gbOutDir);
    optionsLayout->addWidget(chDeleteInput);
    optionsLayout->addWidget(chRemoveFromList);
    optionsLayout->addWidget(chOverwrite);
    optionsLayout->addWidget(chSkipExisting);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInputFiles);
    // Stretch 1 gives all spare height to the file list; the options keep their natural height.
    layout->addWidget(pnFileList, 1);
    layout->addWidget(pnOptions);
}

// The folder choices below the output folder apply only with "Use below"; the preview
// shows while names come from tags.
void InOutPage::updateNameControls() {
    const bool useBelow = rbUseBelow->isChecked();
    chKeepFolders->setEnabled(useBelow);
    chNamesFromTags->setEnabled(useBelow);
    // The pattern, the safe-names box and the preview need both conditions: with "Use below" on
    // and tags off, only the keep-folders and tags boxes are usable.
    edNamePattern->setEnabled(useBelow && chNamesFromTags->isChecked());
    chSafeNames->setEnabled(useBelow && chNamesFromTags->isChecked());
    lblNamePreview->setVisible(useBelow && chNamesFromTags->isChecked());
}

void InOutPage::showNamePreview(const std::string& output) {
    // Each elision starts again from this full text, never from the shortened label text.
    m_namePreview = ByteText::toText(output);
    lblNamePreview->setToolTip(m_namePreview);
    elideNamePreview();
}

void InOutPage::elideNamePreview() {
    lblNamePreview->setText(lblNamePreview->fontMetrics().elidedText(
        m_namePreview, Qt::ElideMiddle, lblNamePreview->contentsRect().width()));
}

bool InOutPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblNamePreview && event->type() == QEvent::Resize)
        elideNamePreview();
    // The event is passed on, not consumed, so the label still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void InOutPage::setFileListWidget(QWidget* list) {
    m_listLayout->addWidget(list);
}

void InOutPage::setOutputFolder(const std::string& folder) {
    const QString shown = ByteText::toText(HomePath::expand(folder));
    // Rewriting only on a difference leaves a box that already shows the same path alone, with its
    // cursor and undo history.
    if (shown != edOutDir->text())
        edOutDir->setText(shown);
}

void InOutPage::setOutputChoice(bool outIn, bool useBelow) {
    // Exclusive radio buttons refuse to be unchecked, so exclusivity is off while setting.
    rbOutIn->setAutoExclusive(false);
    rbUseBelow->setAutoExclusive(false);
    rbOutIn->setChecked(outIn);
    rbUseBelow->setChecked(useBelow);
    // Exclusivity comes back on, so clicks switch between the two again; if both were set off they
    // stay off until one is clicked.
    rbOutIn->setAutoExclusive(true);
    rbUseBelow->setAutoExclusive(true);
}

void InOutPage::showOptions(const ProgramSettings& settings) {
    setOutputChoice(settings.rbOutIn, settings.rbUseBelow);
    chDeleteInput->setChecked(settings.chDeleteInput);
    chRemoveFromList->setChecked(settings.chRemoveFromList);
    // Loading both as true leaves only chSkipExisting checked: its toggle handler unchecks
    // chOverwrite, which was set just before.
    chOverwrite->setChecked(settings.chOverwrite);
    chSkipExisting->setChecked(settings.chSkipExisting);
    chKeepFolders->setChecked(settings.chKeepFolders);
    // This toggle, like the rbUseBelow one in setOutputChoice, reruns updateNameControls, so
    // enabled states follow the loaded settings.
    chNamesFromTags->setChecked(settings.chNamesFromTags);
    chSafeNames->setChecked(settings.chSafeNames);
    edNamePattern->setText(ByteText::toText(settings.NamePattern));
}

void InOutPage::takeOptions(ProgramSettings& settings) const {
    settings.rbOutIn = rbOutIn->isChecked();
    settings.rbUseBelow = rbUseBelow->isChecked();
    settings.chDeleteInput = chDeleteInput->isChecked();
    settings.chRemoveFromList = chRemoveFromList->isChecked();
    settings.chOverwrite = chOverwrite->isChecked();
    settings.chSkipExisting = chSkipExisting->isChecked();
    // Disabled boxes are read as they stand, so a choice greyed out by updateNameControls still
    // keeps its checked state in the settings.
    settings.chKeepFolders = chKeepFolders->isChecked();
    settings.chNamesFromTags = chNamesFromTags->isChecked();
    settings.chSafeNames = chSafeNames->isChecked();
    settings.NamePattern = ByteText::toBytes(edNamePattern->text());
}
