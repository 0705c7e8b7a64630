#include "shell/save_bat_dialog.h"

#include <QFileDialog>

void SaveBatDialog::configure(QFileDialog& dialog, const QString& programFolder) {
    dialog.setObjectName("dlgSaveBat");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is added only to a name without one, so "convert.sh" stays a shell script.
    dialog.setDefaultSuffix("bat");
    dialog.setNameFilters({BatFilter, ShellFilter});
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDirectory(programFolder);
}

QString SaveBatDialog::ask(QWidget* parent, const QString& programFolder) {
    QFileDialog dialog(parent);
    configure(dialog, programFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
