#include "shell/save_bat_dialog.h"

#include <QFileDialog>

void SaveBatDialog::configure(QFileDialog& dialog, const QString& folder) {
    dialog.setObjectName("dlgSaveBat");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is added only to a name without one, so "convert.sh" stays a shell script.
    dialog.setDefaultSuffix("bat");
    dialog.setNameFilters({BatFilter, ShellFilter});
    // A name typed without a suffix takes the one of the chosen filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         dialog.setDefaultSuffix(filter == ShellFilter ? "sh" : "bat");
                     });
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDirectory(folder);
}

void SaveBatDialog::ask(QWidget* parent, const QString& folder,
                        std::function<void(const QString& chosen)> chosen) {
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    configure(*dialog, folder);
    QObject::connect(
        dialog, &QDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
            chosen(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
        });
    dialog->open();
}
