#pragma once

#include "controls/button_ex.h"

#include <QString>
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
    // Shows the output folder as the full path it names (HomePath).
    void setOutputFolder(const std::string& folder);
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
    QCheckBox* chSafeNames;
    QLineEdit* edNamePattern;
    // The output the first selected file would get, while names come from tags; a path
    // wider than the line loses its middle, the hint shows it whole.
    QLabel* lblNamePreview;

    void showNamePreview(const std::string& output);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateNameControls();
    void elideNamePreview();

    QString m_namePreview;

    QVBoxLayout* m_listLayout;
};
