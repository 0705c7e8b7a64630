#include "shell/main_file_commands.h"

#include "engine/bat_script.h"
#include "filelist/file_dialog_filters.h"
#include "filelist/file_intake.h"
#include "filelist/file_list.h"
#include "shell/main_actions.h"
#include "shell/main_dialogs.h"
#include "shell/save_bat_dialog.h"

#include <QAction>
#include <QWidget>

namespace {

QString qtFilter(const std::string& filter) {
    return QString::fromStdString(FileDialogFilters::toQtFilter(filter));
}

} // namespace

MainFileCommands::MainFileCommands(Parts parts) : QObject(parts.window), m_parts(parts) {
    MainActions& a = m_parts.actions;
    FileList* list = &m_parts.list;
    connect(a.actAddFiles, &QAction::triggered, this, &MainFileCommands::actAddFilesExecute);
    connect(a.actRemoveSelected, &QAction::triggered, list, &FileList::removeSelected);
    connect(a.actSelectAll, &QAction::triggered, list, &FileList::selectAll);
    connect(a.actInvertSelection, &QAction::triggered, list, &FileList::invertSelection);
    connect(a.actLoadFileList, &QAction::triggered, this,
            &MainFileCommands::actLoadFileListExecute);
    connect(a.actSaveFileList, &QAction::triggered, this,
            &MainFileCommands::actSaveFileListExecute);
    connect(a.actSaveBat, &QAction::triggered, this, &MainFileCommands::actSaveBatExecute);
}

void MainFileCommands::actAddFilesExecute() {
    const QStringList chosen = m_parts.dialogs->openFiles(
        m_parts.window, m_parts.programFolder, qtFilter(FileDialogFilters::designFilters().open));
    std::vector<std::string> names;
    for (const QString& name : chosen)
        names.push_back(name.toStdString());
    m_parts.intake.addFiles(names);
}

void MainFileCommands::actLoadFileListExecute() {
    const QString chosen =
        m_parts.dialogs->openFile(m_parts.window, m_parts.programFolder,
                                  qtFilter(FileDialogFilters::designFilters().openList), true);
    if (chosen.isEmpty())
        return;
    try {
        m_parts.intake.loadListFile(chosen.toStdString());
    } catch (const std::exception&) {
        m_parts.reportFailure();
    }
}

void MainFileCommands::actSaveFileListExecute() {
    const FileDialogFilters filters = FileDialogFilters::designFilters();
    const QString chosen =
        m_parts.dialogs->saveFile(m_parts.window, m_parts.programFolder, qtFilter(filters.saveList),
                                  QString::fromStdString(filters.listExt));
    if (chosen.isEmpty())
        return;
    try {
        m_parts.intake.saveListFile(chosen.toStdString());
    } catch (const std::exception&) {
        m_parts.reportFailure();
    }
}

void MainFileCommands::actSaveBatExecute() {
    const QString chosen = SaveBatDialog::ask(m_parts.window, m_parts.programFolder);
    if (chosen.isEmpty())
        return;
    try {
        BatScript(m_parts.scriptInput()).SaveBat(chosen.toStdString());
    } catch (const std::exception&) {
        m_parts.reportFailure();
    }
}
