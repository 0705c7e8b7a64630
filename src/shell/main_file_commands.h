#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class FileIntake;
class FileList;
class MainActions;
class MainDialogs;
class QWidget;
struct ScriptInput;

// The file list's commands of the main window: adding files, removing and selecting
// rows, loading and saving list files and saving the conversion as a script.
class MainFileCommands : public QObject {
    Q_OBJECT
public:
    struct Parts {
        QWidget* window;
        FileList& list;
        FileIntake& intake;
        MainActions& actions;
        MainDialogs*& dialogs;
        QString programFolder;
        // The script of the selected rows as the window's settings give it now.
        std::function<ScriptInput()> scriptInput;
        // Reports a failure of a command in the error log (the exception being handled).
        std::function<void()> reportFailure;
    };
    explicit MainFileCommands(Parts parts);

    void actAddFilesExecute();
    void actLoadFileListExecute();
    void actSaveFileListExecute();
    void actSaveBatExecute();

private:
    Parts m_parts;
};
