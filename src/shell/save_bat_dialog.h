#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The save dialog of "Save BAT file...": batch files by default, shell scripts when the
// name ends in ".sh"; it asks before replacing a file and starts in the program folder.
class SaveBatDialog {
public:
    static constexpr const char* BatFilter = "BAT Files (*.bat)";
    static constexpr const char* ShellFilter = "Shell scripts (*.sh)";

    // Sets up dlgSaveBat.
    static void configure(QFileDialog& dialog, const QString& programFolder);
    // Shows the dialog; the chosen path, or an empty text when the user cancels.
    static QString ask(QWidget* parent, const QString& programFolder);
};
