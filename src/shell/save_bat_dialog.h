#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The save dialog of "Save BAT file...": batch files by default, shell scripts when the
// name ends in ".sh" or the shell-script filter is chosen; it asks before replacing a file
// and starts in the folder it is given.
class SaveBatDialog {
public:
    static constexpr const char* BatFilter = "BAT Files (*.bat)";
    static constexpr const char* ShellFilter = "Shell script (*.sh)";

    // Sets up dlgSaveBat.
    static void configure(QFileDialog& dialog, const QString& folder);
    // Shows the dialog; the chosen path, or an empty text when the user cancels.
    static QString ask(QWidget* parent, const QString& folder);
};
