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
    : QObject(parent), m_intake(intake) {
    dlgOpen = dialog(parent, "dlgOpen", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
    dlgOpenFL = dialog(parent, "dlgOpenFL", QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    dlgSaveFL = dialog(parent, "dlgSaveFL", QFileDialog::AcceptSave, QFileDialog::AnyFile);
    // An existing list file is replaced without a question.
    dlgSaveFL->setOption(QFileDialog::DontConfirmOverwrite);
    setFilters(FileDialogFilters::builtInFilters());
}

void FileListDialogs::setFilters(const FileDialogFilters& filters) {
    dlgOpen->setNameFilter(toQString(FileDialogFilters::toQtFilter(filters.open)));
    dlgOpenFL->setNameFilter(toQString(FileDialogFilters::toQtFilter(filters.openList)));
    dlgSaveFL->setNameFilter(toQString(FileDialogFilters::toQtFilter(filters.saveList)));
    dlgSaveFL->setDefaultSuffix(toQString(filters.listExt));
}

void FileListDialogs::setListFolder(const std::string& folder) {
    dlgOpenFL->setDirectory(toQString(folder));
    dlgSaveFL->setDirectory(toQString(folder));
}

std::vector<std::string> FileListDialogs::run(QFileDialog* dialog) {
    std::vector<std::string> names;
    if (dialog->exec() == QDialog::Accepted)
        for (const QString& name : dialog->selectedFiles())
            names.push_back(name.toStdString());
    return names;
}

void FileListDialogs::actAddFilesExecute() {
    m_intake.addFiles(run(dlgOpen));
}

void FileListDialogs::actLoadFileListExecute() {
    withChosenListFile(dlgOpenFL, &FileIntake::loadListFile);
}

void FileListDialogs::actSaveFileListExecute() {
    withChosenListFile(dlgSaveFL, &FileIntake::saveListFile);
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
