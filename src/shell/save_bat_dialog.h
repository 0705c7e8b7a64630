#pragma once

#include <QString>

#include <functional>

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
    // Opens the dialog without a loop of its own and returns; chosen hears the chosen
    // path when it closes, or an empty text when the user cancelled.
    static void ask(QWidget* parent, const QString& folder,
                    std::function<void(const QString& chosen)> chosen);
};
