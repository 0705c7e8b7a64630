// The main window's question and pickers open without a loop of their own: each call
// returns with its dialog open, and the answer arrives when the dialog closes.
#include "shell/main_dialogs.h"

#include "temp_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each dialog opens as the application's active modal widget, so the test finds it there; the cast
// gives null when no dialog of that type is open, which the ASSERT_NE checks catch.
template <typename Dialog> Dialog* openDialog() {
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

TEST(MainDialogs, TheQuestionReturnsAtOnceAndYesRunsWhenAnswered) {
    QWidget owner;
    owner.show();
    MainDialogs dialogs;
    // No comes first to show that a refused question leaves the callback unrun, then Yes shows
    // that it runs on the click.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        bool yes = false;
        dialogs.confirm(&owner, "Restore?", [&yes] { yes = true; });
        auto* box = openDialog<QMessageBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Restore?");
        // Still false here because confirm has returned while the box waits for an answer.
        EXPECT_FALSE(yes);
        box->button(answer)->click();
        EXPECT_EQ(yes, answer == QMessageBox::Yes);
    }
}

TEST(MainDialogs, PickersReturnAtOnceAndHandOnTheChoiceOrNothing) {
    TempFolder folder;
    const QString file = QString::fromStdString(folder.write("preset.ini", "[GENERAL]\n"));
    QWidget owner;
    owner.show();
    MainDialogs dialogs;
    const QString start = QString::fromStdString(folder.path());
    // Each case opens one picker through the same MainDialogs and gives the path the test types
    // into it; the save case types a name without an extension, and the last case has no filter
    // and is rejected.
    const struct {
        const char* name;
        std::function<void(MainDialogs::Chosen)> open;
        QString typed; // empty: cancelled
    } cases[] = {
        {"open",
         [&](auto chosen) { dialogs.openFile(&owner, start, "INI Files (*.ini)", true, chosen); },
         file},
        {"save",
         [&](auto chosen) { dialogs.saveFile(&owner, start, "INI Files (*.ini)", "ini", chosen); },
         QString::fromStdString(folder.file("new"))},
        {"folder",
         [&](auto chosen) { dialogs.existingFolder(&owner, "Select directory", start, chosen); },
         start},
        {"cancelled", [&](auto chosen) { dialogs.openFile(&owner, start, "", true, chosen); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> answers;
        c.open([&answers](const QString& chosen) { answers.push_back(chosen); });
        auto* dialog = openDialog<QFileDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(answers.empty());
        if (c.typed.isEmpty()) {
            // Rejecting must still hand on exactly one answer, an empty QString, so the caller
            // learns of the cancel.
            dialog->reject();
            EXPECT_EQ(answers, std::vector<QString>{QString()});
            continue;
        }
        // The test makes its choice by setting the dialog's file name field, found by its object
        // name, before accepting.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(c.typed);
        static_cast<QDialog*>(dialog)->accept();
        ASSERT_EQ(answers.size(), 1u);
        // Checked with startsWith, so an answer that extends the typed path, such as the save
        // case's "new" with an "ini" suffix added, still passes.
        EXPECT_TRUE(answers.front().startsWith(c.typed)) << answers.front().toStdString();
    }
}

} // namespace
