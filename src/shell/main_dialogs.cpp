#include "shell/main_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

bool MainDialogs::confirm(QWidget* owner, const QString& text) {
    return QMessageBox::question(owner, "Brevlin 1.8", text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void MainDialogs::inform(QWidget* owner, const QString& text) {
    QMessageBox::information(owner, "Brevlin 1.8", text);
}

QString MainDialogs::openFile(QWidget* owner, const QString& folder, const QString& filter,
                              bool mustExist) {
    QFileDialog dialog(owner, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString MainDialogs::saveFile(QWidget* owner, const QString& folder, const QString& filter,
                              const QString& defaultSuffix) {
    QFileDialog dialog(owner, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString MainDialogs::existingFolder(QWidget* owner, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(
        owner, title, folder, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}
