#pragma once

#include "filelist/file_dialog_filters.h"

#include <QObject>
#include <string>
#include <vector>

class FileIntake;
class QFileDialog;
class QWidget;

// The file dialogs of the file list: "Add files to list..." (dlgOpen), "Add folder..."
// (dlgOpenFolder), "Load file list..." (dlgOpenFL) and "Save file list..." (dlgSaveFL).
// What the user chooses goes to the file intake. Each dialog opens in the folder it was
// last used in, and in the user's home the first time.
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

private:
    // Shows a dialog; the chosen files, or none when it was cancelled.
    static std::vector<std::string> run(QFileDialog* dialog);
    // Runs a list-file dialog and hands the chosen file to the intake.
    template <typename Action> void withChosenListFile(QFileDialog* dialog, Action action);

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
