/*
 * Checks the errors window TFormErrors: its captions, shortcut, size and save dialog. The window's
 * memo shows the same entries as its ErrorLog, Clear saves to Errors.log first unless
 * bSaveErrorLog is off, and Escape or Close hides the window. Save writes the file picked in the
 * dialog, and Terminate saves the log and then emits terminateRequested with status 1 instead of
 * ending the program itself.
 */
#include "engine/form_errors.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"
#include "util/program_paths.h"

#include <QAction>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class FormErrorsTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    LangIni m_lang;
    // The empty LangIni leaves the built-in English captions; Errors.log and the save dialog's
    // start folder both end up in the temp folder.
    TFormErrors m_errors{ProgramPaths(m_folder.file("brevlin"), "/nonexistent"), m_lang};
};

TEST_F(FormErrorsTest, Looks) {
    EXPECT_EQ(m_errors.windowTitle(), "Errors");
    EXPECT_EQ(m_errors.btnTerminate->text(), "Terminate application");
    EXPECT_EQ(m_errors.btnSave->text(), "Save...");
    EXPECT_EQ(m_errors.btnClear->text(), "Clear");
    EXPECT_EQ(m_errors.btnAbort->text(), "Close");
    EXPECT_EQ(m_errors.actEsc->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(m_errors.minimumSize(), QSize(440, 240));
    EXPECT_EQ(m_errors.dlgSave()->defaultSuffix(), "log");
    EXPECT_EQ(m_errors.dlgSave()->directory().absolutePath().toStdString(), m_folder.path());
}

TEST_F(FormErrorsTest, EntriesShowInTheMemo) {
    m_errors.AddError("Error!\nReturned value :1", "Main", "Encoding");
    EXPECT_EQ(m_errors.ErrorCount(), 1);
    // Six lines: the stamp, "Module", "Functions", two message lines and the separator.
    const QStringList lines = m_errors.me->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], "Module:  Main");
    EXPECT_EQ(lines[5], QString(49, '/'));
}

TEST_F(FormErrorsTest, ClearSavesFirstWhenAsked) {
    // With nothing logged, Clear writes no file.
    m_errors.btnClear->click();
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("Errors.log")));
    m_errors.AddError("kept", "", "");
    m_errors.btnClear->click();
    EXPECT_EQ(m_errors.ErrorCount(), 0);
    EXPECT_TRUE(m_errors.me->toPlainText().isEmpty());
    EXPECT_NE(TempFolder::read(m_folder.file("Errors.log")).find("kept"), std::string::npos);
    // With saving switched off, Clear drops the entry without writing it.
    m_errors.errorLog().bSaveErrorLog = false;
    m_errors.AddError("dropped", "", "");
    m_errors.btnClear->click();
    EXPECT_EQ(TempFolder::read(m_folder.file("Errors.log")).find("dropped"), std::string::npos);
}

TEST_F(FormErrorsTest, CloseHidesAndShowErrorsShows) {
    m_errors.ShowErrors();
    EXPECT_TRUE(m_errors.isVisible());
    // Escape goes through actEsc and hides the window.
    QTest::keyClick(&m_errors, Qt::Key_Escape);
    EXPECT_FALSE(m_errors.isVisible());
    m_errors.ShowErrors();
    m_errors.btnAbort->click();
    EXPECT_FALSE(m_errors.isVisible());
}

TEST_F(FormErrorsTest, SaveWritesTheChosenFile) {
    m_errors.AddError("to the chosen file", "", "");
    const std::string chosen = m_folder.file("mine");
    // Queued before the click, so it runs on the event loop once the dialog is up, picks the file
    // and accepts it.
    QTimer::singleShot(0, [&] {
        m_errors.dlgSave()->selectFile(QString::fromStdString(chosen));
        QMetaObject::invokeMethod(m_errors.dlgSave(), "accept");
    });
    m_errors.btnSave->click();
    // The dialog has no loop of its own: the file is written on the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(chosen + ".log"); }));
    // The dialog's default suffix "log" is added to the chosen name "mine".
    EXPECT_NE(TempFolder::read(chosen + ".log").find("to the chosen file"), std::string::npos);
}

// The window only asks: its owner ends the program, by returning from main.
TEST_F(FormErrorsTest, TerminateSavesTheLogAndAsksToEndWithStatusOne) {
    std::vector<int> requested;
    QObject::connect(&m_errors, &TFormErrors::terminateRequested,
                     [&requested](int status) { requested.push_back(status); });
    m_errors.AddError("last words", "", "");
    m_errors.btnTerminate->click();
    // Exactly one request, with status 1.
    EXPECT_EQ(requested, std::vector<int>{1});
    // The log is written to Errors.log before the request.
    EXPECT_NE(TempFolder::read(m_folder.file("Errors.log")).find("last words"), std::string::npos);
}

} // namespace
