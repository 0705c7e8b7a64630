/*
 * Tests SaveBatDialog's two entry points. `configure` sets up a plain QFileDialog, and the first
 * test reads back each setting it applied. `ask` opens a modal dialog over an owner widget and
 * hands the chosen path to a callback only when the dialog closes. The second test drives that
 * dialog through each filter and typed-name case, then closes it once without accepting.
 */
#include "shell/save_bat_dialog.h"
#include "temp_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QWidget>
#include <gtest/gtest.h>

TEST(SaveBatDialog, OffersBatchFilesFirstAndAsksBeforeReplacing) {
    TempFolder folder;
    QFileDialog dialog;
    SaveBatDialog::configure(dialog, QString::fromStdString(folder.path()));
    EXPECT_EQ(dialog.objectName(), "dlgSaveBat");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.defaultSuffix(), "bat");
    // The batch filter is listed first, so it is the one selected when the dialog opens.
    EXPECT_EQ(dialog.nameFilters(), QStringList({"BAT Files (*.bat)", "Shell script (*.sh)"}));
    // The DontConfirmOverwrite option stays off, so choosing an existing file asks before
    // replacing it.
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
    // The dialog returns at once; the answer comes when it closes.
    QWidget owner;
    // The owner is shown so the dialog has a visible window to be modal over.
    owner.show();
    std::vector<QString> answers;
    const auto ask = [&] {
        SaveBatDialog::ask(&owner, start,
                           [&answers](const QString& chosen) { answers.push_back(chosen); });
        // `ask` gives back no dialog, so the test reaches the one it opened as the application's
        // active modal widget.
        return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    };
    for (const auto& [typed, filter, chosen] : cases) {
        answers.clear();
        auto* dialog = ask();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(answers.empty());
        dialog->selectNameFilter(filter);
        emit dialog->filterSelected(filter); // as the user's choice in the filter box
        dialog->selectFile(typed);
        // The cast reaches QDialog's public `accept`; because the call is virtual, the file
        // dialog's own accept still runs and fires the callback.
        static_cast<QDialog*>(dialog)->accept();
        // For example, "convert" under the BAT filter becomes start + "/convert.bat", while
        // "convert.sh" keeps its extension under either filter.
        EXPECT_EQ(answers, std::vector<QString>{start + "/" + chosen});
    }
    answers.clear();
    ask()->close();
    // Closing without accepting still calls back exactly once, with an empty string.
    EXPECT_EQ(answers, std::vector<QString>{QString()});
}
