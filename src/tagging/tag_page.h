#pragma once

#include "tagging/tag_template.h"

#include "controls/button_ex.h"
#include "tagging/tag_rec.h"
#include "tagging/tag_writer.h"

#include <QWidget>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The "ID3v2 Tag" page: one set of tag texts applied to every file encoded in a run.
// Every control carries its name as member and object name.
class TagPage : public QWidget {
    Q_OBJECT
public:
    explicit TagPage(QWidget* parent = nullptr);

    // Fills the pick lists; the genre and category lists come from these files when they
    // exist.
    void InitComboBoxes(const std::string& genresFile, const std::string& categoriesFile);
    // Empties every text; the title becomes the file-name placeholder. The check boxes
    // stay as they are.
    void ClearTagControls();
    // Fields 1 to 15 from the controls; the encoder fields are emptied.
    void FillTagRec(TTagRec& rec) const;
    // The check boxes' part of the tag decisions.
    TagOptions tagOptions(const std::string& encodingParams) const;
    // The page as a run takes it at its start.
    TagTemplate tagTemplate(const std::string& encodingParams) const;
    // The fields one file's tag gets from these texts and the tags its source brings
    // (TagFields::FileTags).
    TTagRec fileTags(const TTagRec& source, const std::string& placeholderPath, int fileNo,
                     int fileCount) const;
    // "<- FN": puts the placeholder at the title's caret, unless the title is exactly it.
    void actEnterFileNameExecute();
    // Without "Add ID3v2 Tag" every field and check box is disabled; the track combos only while
    // " Auto numbering" is unchecked.
    void InitTagControls();

    QLabel* lblArtist;
    QLabel* lblAlbum;
    QLabel* lblTitle;
    QLabel* lblSubtitle;
    QLabel* lblBand;
    QLabel* lblComposer;
    QLabel* lblConductor;
    QLabel* lblGenre;
    QLabel* lblLCat;
    QLabel* lblTrackNo;
    QLabel* lblTrackNo2;
    QLabel* lblPartOfSet;
    QLabel* lblPartOfSet2;
    QLabel* lblYear;
    QLabel* lblComment;
    QLineEdit* edArtist;
    QLineEdit* edAlbum;
    QLineEdit* edTitle;
    QLineEdit* edSubtitle;
    QLineEdit* edBand;
    QLineEdit* edComposer;
    QLineEdit* edConductor;
    QComboBox* cbGenres;
    QComboBox* cbLCat;
    QComboBox* cbTrackNo;
    QComboBox* cbTrackNo2;
    QComboBox* cbPartOfSet;
    QComboBox* cbPartOfSet2;
    QComboBox* cbYear;
    QPlainTextEdit* meComment;
    QCheckBox* chAddId3Tag;
    QCheckBox* chAutoNumbering;
    QCheckBox* chAddEncoderInfo;
    QCheckBox* chTagFromSource;
    QAction* actEnterFileName;
    TButtonEx* btnFN;

private:
    void buildLayout();
};
