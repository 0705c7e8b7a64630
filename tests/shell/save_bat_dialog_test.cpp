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
    EXPECT_EQ(dialog.nameFilters(), QStringList({"BAT Files (*.bat)", "Shell scripts (*.sh)"}));
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(folder.path()));
}

TEST(SaveBatDialog, ANameWithoutExtensionBecomesABatchFileAndShStaysAShellScript) {
    TempFolder folder;
    const QString start = QString::fromStdString(folder.path());
    const std::pair<QString, QString> cases[] = {{"convert", "convert.bat"},
                                                 {"convert.sh", "convert.sh"}};
    for (const auto& [typed, chosen] : cases) {
        QTimer::singleShot(0, [typed = typed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(typed);
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(SaveBatDialog::ask(nullptr, start), start + "/" + chosen);
    }
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(SaveBatDialog::ask(nullptr, start), "");
}
