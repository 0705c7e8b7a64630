/*
 * Makes each file dialog when it is first asked for and keeps it. make connects the dialog's
 * finished signal to a handler that gives the choice to FileIntake and then emits dialogHandled.
 * Dialogs are shown with open(), so each command returns at once. Filters and the start folder are
 * stored here and pushed to every dialog already made, and start() gives a new dialog the current
 * values. Each dialog is parented to m_parent.
 */
#include "filelist/file_list_dialogs.h"

#include "filelist/file_intake.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <stdexcept>

namespace {

// The name box's completion list is a window of its own. It opens when the dialog's file
// system model has read the folder typed into the box, which may be after Enter closed the
// dialog, while the window system has not yet moved the focus away from the box: the list
// would then stay on screen. A closed dialog's box lets go of the focus and its list closes.
void closeCompletionOnFinish(QFileDialog* dialog) {
    // This connection is made inside dialog(), before make adds its own. Qt calls slots in
    // connection order, so the completion list is closed before the choice is handled.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>()) {
            if (QWidget* box = completer->widget())
                box->clearFocus();
            // The popup is hidden even when the completer has no widget.
            completer->popup()->hide();
        }
    });
}

QFileDialog* dialog(QWidget* parent, const char* name, QFileDialog::AcceptMode acceptMode,
                    QFileDialog::FileMode fileMode) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setAcceptMode(acceptMode);
    dialog->setFileMode(fileMode);
    dialog->setSizeGripEnabled(true);
    closeCompletionOnFinish(dialog);
    return dialog;
}

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

FileListDialogs::FileListDialogs(FileIntake& intake, QWidget* parent)
    : QObject(parent), m_intake(intake), m_parent(parent),
      m_filters(FileDialogFilters::builtInFilters()),
      m_startFolder(QDir::homePath().toStdString()) {}

template <typename Handle>
QFileDialog* FileListDialogs::make(const char* name, QFileDialog::AcceptMode acceptMode,
                                   QFileDialog::FileMode fileMode, Handle handle) {
    QFileDialog* made = dialog(m_parent, name, acceptMode, fileMode);
    // Using this as the connection's context removes the connection if this object is destroyed.
    // handle is copied into the lambda.
    connect(made, &QDialog::finished, this, [this, made, handle](int result) {
        handle(made, result);
        emit dialogHandled();
    });
    return made;
}

QFileDialog* FileListDialogs::dlgOpen() {
    if (!m_open) {
        m_open = make("dlgOpen", QFileDialog::AcceptOpen, QFileDialog::ExistingFiles,
                      [this](QFileDialog* made, int result) {
                          m_intake.addFiles(chosenFiles(made, result));
                      });
        start(m_open);
    }
    return m_open;
}

QFileDialog* FileListDialogs::dlgOpenFolder() {
    if (!m_openFolder) {
        m_openFolder = make("dlgOpenFolder", QFileDialog::AcceptOpen, QFileDialog::Directory,
                            [this](QFileDialog* made, int result) {
                                // An empty result means the dialog was cancelled, and then nothing
                                // goes to the intake.
                                const auto folders = chosenFiles(made, result);
                                if (!folders.empty())
                                    m_intake.dropFiles(folders);
                            });
        // Only folders are listed, and the dialog returns the chosen folder itself.
        m_openFolder->setOption(QFileDialog::ShowDirsOnly);
        start(m_openFolder);
    }
    return m_openFolder;
}

QFileDialog* FileListDialogs::dlgOpenFL() {
    if (!m_openList) {
        m_openList = make("dlgOpenFL", QFileDialog::AcceptOpen, QFileDialog::ExistingFile,
                          [this](QFileDialog* made, int result) {
                              // A pointer to a member lets the open and save dialogs share the
                              // same error handling.
                              withChosenListFile(made, result, &FileIntake::loadListFile);
                          });
        start(m_openList);
    }
    return m_openList;
}

QFileDialog* FileListDialogs::dlgSaveFL() {
    if (!m_saveList) {
        m_saveList = make("dlgSaveFL", QFileDialog::AcceptSave, QFileDialog::AnyFile,
                          [this](QFileDialog* made, int result) {
                              withChosenListFile(made, result, &FileIntake::saveListFile);
                          });
        // An existing list file is replaced without a question.
        m_saveList->setOption(QFileDialog::DontConfirmOverwrite);
        start(m_saveList);
    }
    return m_saveList;
}

void FileListDialogs::start(QFileDialog* made) {
    // After start, the dialog moves to the folder where a choice was last made through
    // chosenFiles.
    made->setDirectory(toQString(m_startFolder));
    applyFilters();
}

void FileListDialogs::setFilters(const FileDialogFilters& filters) {
    m_filters = filters;
    applyFilters();
}

// Only dialogs already made get filters. The folder dialog never has a name filter.
void FileListDialogs::applyFilters() {
    if (m_open)
        m_open->setNameFilter(toQString(FileDialogFilters::toQtFilter(m_filters.open)));
    if (m_openList)
        m_openList->setNameFilter(toQString(FileDialogFilters::toQtFilter(m_filters.openList)));
    if (m_saveList) {
        m_saveList->setNameFilter(toQString(FileDialogFilters::toQtFilter(m_filters.saveList)));
        // With a default suffix set, a name typed without an extension gets listExt.
        m_saveList->setDefaultSuffix(toQString(m_filters.listExt));
    }
}

void FileListDialogs::setStartFolder(const std::string& folder) {
    m_startFolder = folder;
    // This also moves dialogs that have already been used, so it overrides the folder each one
    // remembers.
    for (QFileDialog* made : {m_open, m_openFolder, m_openList, m_saveList})
        if (made)
            made->setDirectory(toQString(folder));
}

std::vector<std::string> FileListDialogs::chosenFiles(QFileDialog* dialog, int result) {
    std::vector<std::string> names;
    // A rejected dialog returns no names and keeps its folder.
    if (result != QDialog::Accepted)
        return names;
    const QStringList chosen = dialog->selectedFiles();
    for (const QString& name : chosen)
        names.push_back(name.toStdString());
    // The next time the dialog opens where this choice was made.
    if (!chosen.isEmpty())
        dialog->setDirectory(QFileInfo(chosen.front()).absolutePath());
    return names;
}

void FileListDialogs::actAddFilesExecute() {
    dlgOpen()->open();
}

void FileListDialogs::actAddFolderExecute() {
    dlgOpenFolder()->open();
}

void FileListDialogs::actLoadFileListExecute() {
    dlgOpenFL()->open();
}

void FileListDialogs::actSaveFileListExecute() {
    dlgSaveFL()->open();
}

template <typename Action>
void FileListDialogs::withChosenListFile(QFileDialog* dialog, int result, Action action) {
    const auto names = chosenFiles(dialog, result);
    // An empty list means the dialog was cancelled. Of the chosen names only the first is used.
    if (names.empty())
        return;
    try {
        (m_intake.*action)(names.front());
    } catch (const std::runtime_error& error) {
        emit intakeFailed(QString::fromUtf8(error.what()));
    }
}
