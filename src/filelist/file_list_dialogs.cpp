#include "filelist/file_list_dialogs.h"

#include "filelist/file_intake.h"

#include <QFileDialog>
#include <stdexcept>

namespace {

QFileDialog* dialog(QWidget* parent, const char* name, QFileDialog::AcceptMode acceptMode,
                    QFileDialog::FileMode fileMode) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setAcceptMode(acceptMode);
    dialog->setFileMode(fileMode);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

FileListDialogs::FileListDialogs(FileIntake& intake, QWidget* parent)
    : QObject(parent), m_intake(intake), m_parent(parent),
      m_filters(FileDialogFilters::builtInFilters()) {}

QFileDialog* FileListDialogs::dlgOpen() {
    if (!m_open) {
        m_open = dialog(m_parent, "dlgOpen", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
        applyFilters();
    }
    return m_open;
}

QFileDialog* FileListDialogs::dlgOpenFL() {
    if (!m_openList) {
        m_openList =
            dialog(m_parent, "dlgOpenFL", QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
        applyFilters();
        applyListFolder();
    }
    return m_openList;
}

QFileDialog* FileListDialogs::dlgSaveFL() {
    if (!m_saveList) {
        m_saveList = dialog(m_parent, "dlgSaveFL", QFileDialog::AcceptSave, QFileDialog::AnyFile);
        // An existing list file is replaced without a question.
        m_saveList->setOption(QFileDialog::DontConfirmOverwrite);
        applyFilters();
        applyListFolder();
    }
    return m_saveList;
}

void FileListDialogs::setFilters(const FileDialogFilters& filters) {
    m_filters = filters;
    applyFilters();
}

void FileListDialogs::applyFilters() {
    if (m_open)
        m_open->setNameFilter(toQString(FileDialogFilters::toQtFilter(m_filters.open)));
    if (m_openList)
        m_openList->setNameFilter(toQString(FileDialogFilters::toQtFilter(m_filters.openList)));
    if (m_saveList) {
        m_saveList->setNameFilter(toQString(FileDialogFilters::toQtFilter(m_filters.saveList)));
        m_saveList->setDefaultSuffix(toQString(m_filters.listExt));
    }
}

void FileListDialogs::setListFolder(const std::string& folder) {
    m_listFolder = folder;
    applyListFolder();
}

void FileListDialogs::applyListFolder() {
    if (m_listFolder.empty())
        return;
    for (QFileDialog* listDialog : {m_openList, m_saveList})
        if (listDialog)
            listDialog->setDirectory(toQString(m_listFolder));
}

std::vector<std::string> FileListDialogs::run(QFileDialog* dialog) {
    std::vector<std::string> names;
    if (dialog->exec() == QDialog::Accepted)
        for (const QString& name : dialog->selectedFiles())
            names.push_back(name.toStdString());
    return names;
}

void FileListDialogs::actAddFilesExecute() {
    m_intake.addFiles(run(dlgOpen()));
}

void FileListDialogs::actLoadFileListExecute() {
    withChosenListFile(dlgOpenFL(), &FileIntake::loadListFile);
}

void FileListDialogs::actSaveFileListExecute() {
    withChosenListFile(dlgSaveFL(), &FileIntake::saveListFile);
}

template <typename Action>
void FileListDialogs::withChosenListFile(QFileDialog* dialog, Action action) {
    const auto names = run(dialog);
    if (names.empty())
        return;
    try {
        (m_intake.*action)(names.front());
    } catch (const std::runtime_error& error) {
        emit intakeFailed(QString::fromUtf8(error.what()));
    }
}
