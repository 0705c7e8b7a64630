#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class FileIntake;
class FileList;
class FileListDialogs;
class MainActions;
class QWidget;
struct ScriptInput;

// The file list's commands of the main window: adding files, removing and selecting
// rows, loading and saving list files, and saving the conversion as a script.
class MainFileCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget* window;
        FileList& list;
        FileIntake& intake;
        MainActions& actions;
        // The script of the selected rows as the window's settings give it now.
        std::function<ScriptInput()> scriptInput;
        // Puts a failed command's message in the error log and shows it.
        std::function<void(const std::string&)> reportFailure;
    };
    explicit MainFileCommands(Parts parts);

    FileListDialogs& listDialogs() { return *m_listDialogs; }
    void actSaveBatExecute();

private:
    // Writes the script to the chosen path (none: the dialog was cancelled).
    void saveScript(const QString& chosen);

    Parts m_parts;
    FileListDialogs* m_listDialogs;
    // Where "Save BAT file..." opens: the folder of the last script, first the home.
    QString m_scriptFolder;
};
