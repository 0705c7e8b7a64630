#pragma once

#include "controls/button_ex.h"

#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class DesktopIntegrationActions;
class LangIni;
class MainActions;

// The "Options" page: the encoder's path, the progress choice, the desktop integration
// and the two reset commands.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    // lang gives the texts the page composes itself.
    OptionsPage(MainActions& actions, const LangIni& lang, QWidget* parent = nullptr);

    // The desktop commands and the shortcut boxes run the desktop integration; a failure
    // to write the "Open with" entry goes to reportException.
    // How many encoders a conversion starts at once with the choice shown now.
    int encoderSlots() const;

    void bindDesktopIntegration(DesktopIntegrationActions& integration,
                                std::function<void()> reportException);

    // Shows the encoder in use: its path as the box's text, without running the box's
    // change handler.
    void showLamePath(const std::string& path);
    // Tells about the encoder at path: the box's hint is the full path it runs from (a
    // bare name is found through PATH), empty when it cannot run; then the line under the
    // box says why it cannot run and how to mend it.
    void setLameHint(const std::string& path);

    QLabel* lblLameExe;
    QLineEdit* edLameExe;
    TButtonEx* btnBrowseLameExe;
    // Shown only while the encoder in the box cannot be run.
    QLabel* lblLameExeProblem;
    QCheckBox* chProgressInNewWindow;
    // "Simultaneous conversions": item 0 is one per processor core, items 1 to 16 that
    // many; the item's index is the ParallelJobs value.
    QLabel* lblParallelJobs;
    QComboBox* cbParallelJobs;
    QGroupBox* gbSupportedFiles;
    TButtonEx* btnSetAssoc;
    TButtonEx* btnUnAssoc;
    QLabel* lblAdminWarning;
    QGroupBox* gbShortcuts;
    QCheckBox* chShortcut_Desktop;
    QCheckBox* chShortcut_StartMenu;
    QGroupBox* gbDefaultSettings;
    TButtonEx* btnAppDefault;
    TButtonEx* btnLameDefault;
    TButtonEx* btnDelRegAndGoodbye;

private:
    MainActions& m_actions;
    const LangIni& m_lang;
};
