#pragma once

#include "controls/button_ex.h"

#include <QWidget>
#include <string>

struct ProgramSettings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// The "Input / Output" page: the file list (placed by the window) and the output options.
class InOutPage : public QWidget {
    Q_OBJECT
public:
    explicit InOutPage(QWidget* parent = nullptr);

    // Puts the list control in its place above the output options.
    void setFileListWidget(QWidget* list);
    // The two output choices; both may be off (a settings file can say so).
    void setOutputChoice(bool outIn, bool useBelow);
    // The check boxes of the program settings, from and to the controls.
    void showOptions(const ProgramSettings& settings);
    void takeOptions(ProgramSettings& settings) const;

    QLabel* lblInputFiles;
    QWidget* pnFileList;
    QWidget* pnOptions;
    QGroupBox* gbOutDir;
    QRadioButton* rbOutIn;
    QRadioButton* rbUseBelow;
    QLineEdit* edOutDir;
    TButtonEx* btnBrowseOutDir;
    QCheckBox* chDeleteInput;
    QCheckBox* chRemoveFromList;
    QCheckBox* chOverwrite;
    QCheckBox* chSkipExisting;
    QCheckBox* chKeepFolders;
    QCheckBox* chNamesFromTags;
    QLineEdit* edNamePattern;
    // The output the first selected file would get, while names come from tags.
    QLabel* lblNamePreview;

    void showNamePreview(const std::string& output);

private:
    void updateNameControls();

    QVBoxLayout* m_listLayout;
};
