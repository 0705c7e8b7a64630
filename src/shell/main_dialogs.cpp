/*
 * Each dialog is created on the heap, set to delete itself once closed and shown with open(),
 * which returns at once; its answer reaches the caller later through a callback connected to the
 * dialog's finished signal. The three file pickers share openFileDialog, so open, save and folder
 * choices each report a single path, or an empty string when cancelled.
 */
#include "shell/main_dialogs.h"

#include "util/product_info.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// Opens a file dialog that goes away once closed; chosen hears its first selected name.
void openFileDialog(QFileDialog* dialog, MainDialogs::Chosen chosen) {
    // Without WA_DeleteOnClose, each closed dialog would stay alive as a child of owner until
    // owner itself is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
            // A cancelled dialog, or an accepted one with no selection, gives an empty QString,
            // because value(0) on an empty list returns a default-constructed string.
            chosen(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
        });
    dialog->open();
}

} // namespace

void MainDialogs::confirm(QWidget* owner, const QString& text, std::function<void()> yes) {
    auto* box = new QMessageBox(QMessageBox::Question, ProductInfo::Title, text,
                                QMessageBox::Yes | QMessageBox::No, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, [box, yes = std::move(yes)] {
        // The test is on the clicked button, so an answer of No or a box closed any other way
        // leaves yes unrun.
        if (box->clickedButton() == box->button(QMessageBox::Yes))
            yes();
    });
    box->open();
}

void MainDialogs::inform(QWidget* owner, const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Information, ProductInfo::Title, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainDialogs::openFile(QWidget* owner, const QString& folder, const QString& filter,
                           bool mustExist, Chosen chosen) {
    auto* dialog = new QFileDialog(owner, QString(), folder, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile makes the dialog refuse names of files that are not there; AnyFile also accepts
    // a new name.
    dialog->setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    openFileDialog(dialog, std::move(chosen));
}

void MainDialogs::saveFile(QWidget* owner, const QString& folder, const QString& filter,
                           const QString& defaultSuffix, Chosen chosen) {
    auto* dialog = new QFileDialog(owner, QString(), folder, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(defaultSuffix);
    openFileDialog(dialog, std::move(chosen));
}

void MainDialogs::existingFolder(QWidget* owner, const QString& title, const QString& folder,
                                 Chosen chosen) {
    auto* dialog = new QFileDialog(owner, title, folder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    openFileDialog(dialog, std::move(chosen));
}
