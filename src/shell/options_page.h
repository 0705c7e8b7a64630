#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DesktopIntegrationActions;
class MainActions;

// The "Options" page: the encoder's path, the progress choice, the desktop integration
// and the two reset commands.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    OptionsPage(MainActions& actions, QWidget* parent = nullptr);

    // The desktop commands and the shortcut boxes run the desktop integration; a failure
    // to write the "Open with" entry goes to reportException.
    void bindDesktopIntegration(DesktopIntegrationActions& integration,
                                std::function<void()> reportException);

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

private:
    MainActions& m_actions;
};
