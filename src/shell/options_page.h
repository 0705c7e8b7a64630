#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class MainActions;

// The "Options" page: the encoder's path, the progress choice, the desktop integration
// and the two reset commands.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    OptionsPage(MainActions& actions, QWidget* parent = nullptr);

    QLabel* lblLameExe;
    QLineEdit* edLameExe;
    QPushButton* btnBrowseLameExe;
    QCheckBox* chProgressInNewWindow;
    QGroupBox* gbSupportedFiles;
    QPushButton* btnSetAssoc;
    QPushButton* btnUnAssoc;
    QLabel* lblAdminWarning;
    QGroupBox* gbShortcuts;
    QCheckBox* chShortcut_Desktop;
    QCheckBox* chShortcut_StartMenu;
    QGroupBox* gbDefaultSettings;
    QPushButton* btnAppDefault;
    QPushButton* btnLameDefault;
    QPushButton* btnDelRegAndGoodbye;
};
