#pragma once

#include "filelist/file_dialog_filters.h"

#include <QFileDialog>
#include <QObject>
#include <string>
#include <vector>

class FileIntake;
class QWidget;

// The file dialogs of the file list: "Add files to list..." (dlgOpen), "Add folder..."
// (dlgOpenFolder), "Load file list..." (dlgOpenFL) and "Save file list..." (dlgSaveFL).
// What the user chooses goes to the file intake. Each dialog opens in the folder it was
// last used in, and in the user's home the first time.
// A dialog opens without a loop of its own (modal to its window only): the command returns
// at once and the choice is handled when the dialog closes, so a running conversion goes
// on in the application's event loop meanwhile.
class FileListDialogs : public QObject {
    Q_OBJECT
public:
    FileListDialogs(FileIntake& intake, QWidget* parent);

    // The filters of all three dialogs, as built by FileDialogFilters::InitFilters.
    void setFilters(const FileDialogFilters& filters);
    // The folder every dialog opens in until it has been used (the user's home).
    void setStartFolder(const std::string& folder);

    void actAddFilesExecute();
    // A chosen folder is searched as a dropped one is.
    void actAddFolderExecute();
    void actLoadFileListExecute();
    void actSaveFileListExecute();

    // Each dialog is made when it is first used: making a file dialog is a noticeable
    // part of the program's start, and a batch run never opens one.
    QFileDialog* dlgOpen();
    QFileDialog* dlgOpenFolder();
    QFileDialog* dlgOpenFL();
    QFileDialog* dlgSaveFL();

signals:
    // A list file could not be read or written; the text says which.
    void intakeFailed(const QString& message);
    // A dialog has closed and what was chosen in it has been handed on (or nothing was).
    void dialogHandled();

private:
    // The chosen files of a dialog that has closed, or none when it was cancelled.
    static std::vector<std::string> chosenFiles(QFileDialog* dialog, int result);
    // Hands the chosen list file to the intake.
    template <typename Action>
    void withChosenListFile(QFileDialog* dialog, int result, Action action);
    // Makes a dialog whose choice goes to handle once it closes.
    template <typename Handle>
    QFileDialog* make(const char* name, QFileDialog::AcceptMode acceptMode,
                      QFileDialog::FileMode fileMode, Handle handle);

    // A newly made dialog gets the current filters and opens in the start folder.
    void start(QFileDialog* made);
    void applyFilters();

    FileIntake& m_intake;
    QWidget* m_parent;
    FileDialogFilters m_filters;
    std::string m_startFolder;
    QFileDialog* m_open = nullptr;
    QFileDialog* m_openFolder = nullptr;
    QFileDialog* m_openList = nullptr;
    QFileDialog* m_saveList = nullptr;
};
