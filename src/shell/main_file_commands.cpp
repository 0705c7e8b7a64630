/*
 * Wires the main window's list actions to the file list and to its dialogs, and saves the selected
 * rows as a script. Adding, loading and saving list files go through FileListDialogs, whose intake
 * failures are passed on to reportFailure. Removing and selecting rows go straight to FileList.
 * Saving a script asks for a path first, then writes a BatScript built from the current script
 * input.
 */
#include "shell/main_file_commands.h"

#include "engine/bat_script.h"
#include "filelist/file_list.h"
#include "filelist/file_list_dialogs.h"
#include "shell/main_actions.h"
#include "shell/save_bat_dialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

MainFileCommands::MainFileCommands(Parts parts)
    : QObject(parts.window), m_parts(parts),
      m_listDialogs(new FileListDialogs(parts.intake, parts.window)),
      m_scriptFolder(QDir::homePath()) {
    MainActions& a = m_parts.actions;
    FileList* list = &m_parts.list;
    connect(a.actAddFiles, &QAction::triggered, m_listDialogs,
            &FileListDialogs::actAddFilesExecute);
    connect(a.actAddFolder, &QAction::triggered, m_listDialogs,
            &FileListDialogs::actAddFolderExecute);
    connect(a.actLoadFileList, &QAction::triggered, m_listDialogs,
            &FileListDialogs::actLoadFileListExecute);
    connect(a.actSaveFileList, &QAction::triggered, m_listDialogs,
            &FileListDialogs::actSaveFileListExecute);
    connect(m_listDialogs, &FileListDialogs::intakeFailed, this,
            [this](const QString& message) { m_parts.reportFailure(message.toStdString()); });
    connect(a.actRemoveSelected, &QAction::triggered, list, &FileList::removeSelected);
    connect(a.actSelectAll, &QAction::triggered, list, &FileList::selectAll);
    connect(a.actInvertSelection, &QAction::triggered, list, &FileList::invertSelection);
    connect(a.actSaveBat, &QAction::triggered, this, &MainFileCommands::actSaveBatExecute);
}

void MainFileCommands::actSaveBatExecute() {
    SaveBatDialog::ask(m_parts.window, m_scriptFolder,
                       [this](const QString& chosen) { saveScript(chosen); });
}

void MainFileCommands::saveScript(const QString& chosen) {
    if (chosen.isEmpty())
        return;
    // The folder is remembered before the write, so the next dialog opens there even when this
    // write fails.
    m_scriptFolder = QFileInfo(chosen).absolutePath();
    try {
        // scriptInput is called only now, so the script reflects the rows and settings as they are
        // when the dialog closes, not when it opened.
        BatScript(m_parts.scriptInput()).SaveBat(chosen.toStdString());
    } catch (const ScriptWriteError& error) {
        m_parts.reportFailure(error.what());
    }
}
