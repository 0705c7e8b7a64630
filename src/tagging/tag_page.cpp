/*
 * Builds the tag page's controls, places them in a grid, and turns what they hold into tag records
 * for an encoding run. InitComboBoxes fills the pick lists from TagFields. FillTagRec reads every
 * text into a fresh TTagRec, and fileTags hands that record, with a source file's tags, to
 * TagFields::FileTags. Both the "Add ID3v2 Tag" box and the auto-numbering box trigger
 * InitTagControls, the one place that sets which controls are enabled.
 */
#include "tagging/tag_page.h"

#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "i18n/captioned.h"
#include "tagging/tag_fields.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

namespace {

// Returns the pointer it was given, typed as the caller's widget, so creating and naming fit in
// one expression.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// A label with the caption given, or with its built-in caption.
QLabel* label(QWidget* parent, const char* name, const char* caption = nullptr) {
    return caption ? named(new QLabel(QString::fromUtf8(caption), parent), name)
                   : captioned(new QLabel(parent), name);
}

QComboBox* editableCombo(QWidget* parent, const char* name) {
    auto* combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    // NoInsert keeps a typed text out of the item list, so the pick list stays as loaded while
    // currentText still reads the text.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

void setItems(QComboBox* combo, const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items)
        list.append(QString::fromStdString(item));
    // Clearing first makes a second InitComboBoxes replace the items instead of appending to them.
    combo->clear();
    combo->addItems(list);
}

std::string text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// For an editable combo, currentText is the edit text, so a value typed outside the list is read
// as well.
std::string text(const QComboBox* combo) {
    return combo->currentText().toStdString();
}

} // namespace

TagPage::TagPage(QWidget* parent) : QWidget(parent) {
    setObjectName("TagPage");
    lblArtist = label(this, "lblArtist");
    lblAlbum = label(this, "lblAlbum");
    lblTitle = label(this, "lblTitle");
    lblSubtitle = label(this, "lblSubtitle");
    lblBand = label(this, "lblBand");
    lblComposer = label(this, "lblComposer");
    lblConductor = label(this, "lblConductor");
    lblGenre = label(this, "lblGenre");
    lblLCat = label(this, "lblLCat");
    lblTrackNo = label(this, "lblTrackNo");
    lblTrackNo2 = label(this, "lblTrackNo2", "  /  ");
    lblPartOfSet = label(this, "lblPartOfSet");
    lblPartOfSet2 = label(this, "lblPartOfSet2", "  /  ");
    lblYear = label(this, "lblYear");
    lblComment = label(this, "lblComment");
    edArtist = named(new QLineEdit(this), "edArtist");
    edAlbum = named(new QLineEdit(this), "edAlbum");
    edTitle = named(new QLineEdit(this), "edTitle");
    edSubtitle = named(new QLineEdit(this), "edSubtitle");
    edBand = named(new QLineEdit(this), "edBand");
    edComposer = named(new QLineEdit(this), "edComposer");
    edConductor = named(new QLineEdit(this), "edConductor");
    cbGenres = editableCombo(this, "cbGenres");
    cbLCat = editableCombo(this, "cbLCat");
    cbTrackNo = editableCombo(this, "cbTrackNo");
    cbTrackNo2 = editableCombo(this, "cbTrackNo2");
    cbPartOfSet = editableCombo(this, "cbPartOfSet");
    cbPartOfSet2 = editableCombo(this, "cbPartOfSet2");
    cbYear = editableCombo(this, "cbYear");
    meComment = named(new QPlainTextEdit(this), "meComment");
    chAddId3Tag = captioned(new QCheckBox(this), "chAddId3Tag");
    // Unlike the other check boxes, this one gets a fixed caption instead of a built-in one.
    chAutoNumbering = named(new QCheckBox(" Auto numbering", this), "chAutoNumbering");
    chAddEncoderInfo = captioned(new QCheckBox(this), "chAddEncoderInfo");
    chTagFromSource = captioned(new QCheckBox(this), "chTagFromSource");
    // All four boxes start checked. This happens before the toggled signals are connected, so
    // InitTagControls does not run until every control exists.
    for (QCheckBox* box : {chAddId3Tag, chAutoNumbering, chAddEncoderInfo, chTagFromSource})
        box->setChecked(true);
    actEnterFileName = captioned(new QAction(this), "actEnterFileName");
    btnFN = ButtonStyles::create(ButtonStyles::Standard, "btnFN", this);
    btnFN->setAction(actEnterFileName);
    connect(actEnterFileName, &QAction::triggered, this, &TagPage::actEnterFileNameExecute);
    connect(chAddId3Tag, &QCheckBox::toggled, this, &TagPage::InitTagControls);
    connect(chAutoNumbering, &QCheckBox::toggled, this, &TagPage::InitTagControls);
    buildLayout();
    // Runs once here so the enabled states match the initial checks; later calls come from the two
    // toggled signals.
    InitTagControls();
}

// The grid has five columns: captions in 0 and fields across 1 to 4. The number pairs use 1 and 3
// around the slash in 2, and column 4 holds the FN button and the auto-numbering box.
void TagPage::buildLayout() {
    auto* grid = new QGridLayout(this);
    int row = 0;
    const auto addRow = [&](QLabel* caption, QWidget* field) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row++, 1, 1, 4);
    };
    const auto addPairRow = [&](QLabel* caption, QComboBox* first, QLabel* slash,
                                QComboBox* second) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(first, row, 1);
        grid->addWidget(slash, row, 2);
        grid->addWidget(second, row++, 3);
    };
    grid->addWidget(chAddId3Tag, row, 0);
    grid->addWidget(chTagFromSource, row++, 1, 1, 4);
    addRow(lblArtist, edArtist);
    addRow(lblAlbum, edAlbum);
    grid->addWidget(lblTitle, row, 0);
    // The title spans only columns 1 to 3, leaving column 4 of its row for the FN button.
    grid->addWidget(edTitle, row, 1, 1, 3);
    grid->addWidget(btnFN, row++, 4);
    addRow(lblSubtitle, edSubtitle);
    addRow(lblBand, edBand);
    addRow(lblComposer, edComposer);
    addRow(lblConductor, edConductor);
    addRow(lblGenre, cbGenres);
    addRow(lblLCat, cbLCat);
    addPairRow(lblTrackNo, cbTrackNo, lblTrackNo2, cbTrackNo2);
    // addPairRow has already moved on to the next row, so row - 1 puts the box beside the track
    // combos.
    grid->addWidget(chAutoNumbering, row - 1, 4);
    addPairRow(lblPartOfSet, cbPartOfSet, lblPartOfSet2, cbPartOfSet2);
    addRow(lblYear, cbYear);
    addRow(lblComment, meComment);
    grid->addWidget(chAddEncoderInfo, row++, 1, 1, 4);
    // Extra width is shared equally by columns 1 and 3, so rows spanning 1 to 4 widen with them.
    // Captions, slashes and column 4 keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TagPage::InitComboBoxes(const std::string& genresFile, const std::string& categoriesFile) {
    setItems(cbGenres, TagFields::pickList(genresFile, TagFields::builtInGenres()));
    setItems(cbLCat, TagFields::pickList(categoriesFile, TagFields::builtInCategories()));
    // Built once and given to all four number combos.
    const auto numbers = TagFields::numberPickList();
    for (QComboBox* combo : {cbTrackNo, cbTrackNo2, cbPartOfSet, cbPartOfSet2})
        setItems(combo, numbers);
    setItems(cbYear, TagFields::yearPickList());
}

void TagPage::ClearTagControls() {
    for (QLineEdit* edit : {edArtist, edAlbum, edSubtitle, edBand, edComposer, edConductor})
        edit->clear();
    // With the placeholder as the default title, each file's title becomes its output's base name
    // unless a source title replaces it.
    edTitle->setText(TagFields::FileNamePlaceholder);
    for (QComboBox* combo :
         {cbTrackNo, cbTrackNo2, cbPartOfSet, cbPartOfSet2, cbYear, cbGenres, cbLCat}) {
        // Index -1 drops the selection, and clearEditText then empties the text the editable combo
        // keeps.
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    meComment->clear();
}

void TagPage::FillTagRec(TTagRec& rec) const {
    // Starting from an empty record leaves every field not read here empty rather than keeping the
    // caller's values: the encoder fields, cover, lyrics, user texts and track id.
    rec = TTagRec();
    rec.Artist = text(edArtist);
    rec.Album = text(edAlbum);
    rec.Title = text(edTitle);
    rec.Subtitle = text(edSubtitle);
    rec.Band = text(edBand);
    rec.Composer = text(edComposer);
    rec.Conductor = text(edConductor);
    rec.Genre = text(cbGenres);
    rec.LargerCategory = text(cbLCat);
    rec.TrackNo = text(cbTrackNo);
    rec.TrackCount = text(cbTrackNo2);
    rec.PartOfSet = text(cbPartOfSet);
    rec.PartOfSetCount = text(cbPartOfSet2);
    rec.Year = text(cbYear);
    // The memo's lines are stored joined by CR LF.
    rec.Comment = meComment->toPlainText().replace('\n', "\r\n").toStdString();
}

TagOptions TagPage::tagOptions(const std::string& encodingParams) const {
    // The braces follow TagOptions' member order. The ID3 box and the tag-from-source box are not
    // part of it.
    return {chAutoNumbering->isChecked(), chAddEncoderInfo->isChecked(), encodingParams};
}

TagTemplate TagPage::tagTemplate(const std::string& encodingParams) const {
    TagTemplate result;
    FillTagRec(result.typed);
    result.autoNumbering = chAutoNumbering->isChecked();
    result.addEncoderInfo = chAddEncoderInfo->isChecked();
    result.encodingParams = encodingParams;
    return result;
}

TTagRec TagPage::fileTags(const TTagRec& source, const std::string& placeholderPath, int fileNo,
                          int fileCount) const {
    TTagRec typed;
    // Reads the controls afresh on each call, unlike the snapshot tagTemplate returns, so an edit
    // made between files reaches the later ones.
    FillTagRec(typed);
    return TagFields::FileTags(typed, source, placeholderPath, chAutoNumbering->isChecked(), fileNo,
                               fileCount);
}

void TagPage::actEnterFileNameExecute() {
    // Only an exact match is skipped. A title that holds the placeholder among other text gets
    // another copy, and QLineEdit::insert replaces any selected text.
    if (edTitle->text() == TagFields::FileNamePlaceholder)
        return;
    edTitle->insert(TagFields::FileNamePlaceholder);
}

void TagPage::InitTagControls() {
    const bool tagging = chAddId3Tag->isChecked();
    // cbTrackNo is left out of this list because it also depends on auto numbering; the labels are
    // never disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{
             edArtist, edAlbum, edTitle, edSubtitle, edBand, edComposer, edConductor,
             chAutoNumbering, cbPartOfSet, cbPartOfSet2, cbGenres, cbLCat, cbYear, meComment,
             chAddEncoderInfo, chTagFromSource})
        control->setEnabled(tagging);
    actEnterFileName->setEnabled(tagging);
    // With auto numbering, the run's numbers fill the track pair, so its combos take no input.
    cbTrackNo->setEnabled(tagging && !chAutoNumbering->isChecked());
    // The count combo follows the number combo, so the pair is enabled and disabled together.
    cbTrackNo2->setEnabled(cbTrackNo->isEnabled());
}
