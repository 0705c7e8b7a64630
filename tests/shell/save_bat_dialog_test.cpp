#include "shell/save_bat_dialog.h"
#include "temp_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

TEST(SaveBatDialog, OffersBatchFilesFirstAndAsksBeforeReplacing) {
    TempFolder folder;
    QFileDialog dialog;
    SaveBatDialog::configure(dialog, QString::fromStdString(folder.path()));
    EXPECT_EQ(dialog.objectName(), "dlgSaveBat");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.defaultSuffix(), "bat");
    EXPECT_EQ(dialog.nameFilters(), QStringList({"BAT Files (*.bat)", "Shell script (*.sh)"}));
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(folder.path()));
}

TEST(SaveBatDialog, ANameWithoutExtensionBecomesABatchFileAndShStaysAShellScript) {
    TempFolder folder;
    const QString start = QString::fromStdString(folder.path());
    const struct {
        QString typed;
        QString filter;
        QString chosen;
    } cases[] = {{"convert", SaveBatDialog::BatFilter, "convert.bat"},
                 {"convert.sh", SaveBatDialog::BatFilter, "convert.sh"},
                 {"convert", SaveBatDialog::ShellFilter, "convert.sh"}};
    for (const auto& [typed, filter, chosen] : cases) {
        QTimer::singleShot(0, [typed = typed, filter = filter] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectNameFilter(filter);
            emit dialog->filterSelected(filter); // as the user's choice in the filter box
            dialog->selectFile(typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(SaveBatDialog::ask(nullptr, start), start + "/" + chosen);
    }
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(SaveBatDialog::ask(nullptr, start), "");
}
