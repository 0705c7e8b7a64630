/*
 * Tests the overwrite question dialog and the application's exception guard. The answer helper
 * asks a question, schedules a user action on the event loop, and blocks in a nested loop until
 * the answer callback fires, so each test reads answers as plain return values. The tests check
 * labels, the default button, and how clicks, closing and keys map to answers. They also check how
 * the dialog is parented while a progress window is shown, and that guarded() logs an escaped
 * exception and shows it in the errors form.
 */
#include "app/brevlin_application.h"
#include "app/form_query.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/overwrite_answerer.h"
#include "i18n/lang_ini.h"
#include "temp_folder.h"
#include "util/program_paths.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The answer callback receives an int, so the enum values are cast once here for comparison.
constexpr int QueryYes = static_cast<int>(QueryAnswer::Yes);
constexpr int QueryNo = static_cast<int>(QueryAnswer::No);
constexpr int QueryYesToAll = static_cast<int>(QueryAnswer::YesToAll);
constexpr int QueryNoToAll = static_cast<int>(QueryAnswer::NoToAll);
constexpr int QueryClosed = static_cast<int>(QueryAnswer::Closed);

// Asks, acts once the question is open, and waits on the event loop for the answer.
int answer(TFormQuery& query, const std::function<void()>& act) {
    int result = -1;
    QEventLoop answered;
    query.ask("File \"/m/x.mp3\" already exists!\nDo you wish to overwrite it?", [&](int given) {
        result = given;
        answered.quit();
    });
    // The action runs only once control reaches an event loop, that is, after ask() has returned
    // with the question up.
    QTimer::singleShot(0, act);
    // If the callback already ran inside ask(), the loop is skipped, since a quit() made before
    // exec() would not end it.
    if (result < 0)
        answered.exec();
    return result;
}

TEST(FormQuery, LooksAndAnswers) {
    LangIni lang;
    TFormQuery query(lang);
    EXPECT_EQ(query.windowTitle(), "Brevlin 1.8");
    EXPECT_EQ(query.btnYes->text(), "&Yes");
    EXPECT_EQ(query.btnNo->text(), "&No");
    EXPECT_EQ(query.btnYesToAll->text(), "Yes to &All");
    EXPECT_EQ(query.btnNoToAll->text(), "N&o to All");
    EXPECT_TRUE(query.btnYes->isDefault());
    EXPECT_EQ(query.btnYes->size(), QSize(97, 25));

    EXPECT_EQ(answer(query, [&] { query.btnYes->click(); }), QueryYes);
    EXPECT_EQ(query.lblText->text(),
              "File \"/m/x.mp3\" already exists!\nDo you wish to overwrite it?");
    EXPECT_EQ(answer(query, [&] { query.btnNo->click(); }), QueryNo);
    EXPECT_EQ(answer(query, [&] { query.btnYesToAll->click(); }), QueryYesToAll);
    EXPECT_EQ(answer(query, [&] { query.btnNoToAll->click(); }), QueryNoToAll);
    // Closing the window reports Closed, unlike Escape below, which reports No.
    EXPECT_EQ(answer(query, [&] { query.close(); }), QueryClosed);
    EXPECT_EQ(answer(query, [&] { QTest::keyClick(&query, Qt::Key_Escape); }), QueryNo);
    // Return presses the default button, so it answers Yes.
    EXPECT_EQ(answer(query, [&] { QTest::keyClick(&query, Qt::Key_Return); }), QueryYes);
}

// The progress window stays on top; the question must open above it with the focus, and
// Abort in the progress window must still reach the run while the question is open.
TEST(FormQuery, OpensAboveTheProgressWindowWhoseAbortStillWorks) {
    TempFolder folder;
    QWidget main;
    main.show();
    LangIni lang;
    TFormProgress progress(lang, folder.file("last_operation.txt"), &main);
    QSignalSpy aborts(&progress, &TFormProgress::abortChosen);
    progress.BeginEncoding();
    progress.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    TFormQuery query(lang, &main);
    bool above = false;
    bool active = false;
    // Parent and flags are read while the question is open, because once it is answered the parent
    // is the main window again, as checked below.
    const int result = answer(query, [&] {
        above = query.parentWidget() == &progress &&
                query.windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                QApplication::activeModalWidget() == nullptr;
        active = QTest::qWaitForWindowActive(&query);
        // A click that reaches the progress window's Abort button, as a user's would.
        QTest::mouseClick(progress.btnAbort, Qt::LeftButton);
    });
    EXPECT_TRUE(above);
    EXPECT_TRUE(active);
    // Abort ends the question with Closed and still emits abortChosen exactly once.
    EXPECT_EQ(result, QueryClosed);
    EXPECT_EQ(aborts.count(), 1);
    EXPECT_FALSE(query.isVisible());
    EXPECT_EQ(query.parentWidget(), &main);

    // Without a progress window in view the question belongs to the main window.
    progress.hide();
    bool onMain = false;
    EXPECT_EQ(answer(query,
                     [&] {
                         onMain = query.parentWidget() == &main &&
                                  !query.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                         query.btnNo->click();
                     }),
              QueryNo);
    EXPECT_TRUE(onMain);
}

TEST(FormQuery, MarkupInFileNamesIsShownAsText) {
    LangIni lang;
    TFormQuery query(lang);
    EXPECT_EQ(query.lblText->textFormat(), Qt::PlainText);
}

// The batch run is a step of the program's entry; creating the dialog starts nothing.
TEST(FormQuery, CreationStartsNoBatchRun) {
    QWidget main;
    auto* batchEncode = new QAction(&main);
    batchEncode->setObjectName("actBatchEncode");
    int started = 0;
    QObject::connect(batchEncode, &QAction::triggered, [&] { ++started; });
    LangIni lang;
    { TFormQuery batch(lang, &main); }
    EXPECT_EQ(started, 0);
}

struct Thrower : QObject {
    // Any event sent to it throws, so sendEvent lets a standard exception escape through Qt's
    // dispatch.
    bool event(QEvent*) override { throw std::out_of_range("index 7 out of range"); }
};

TEST(ApplicationGuard, EscapedExceptionIsLoggedAndShown) {
    TempFolder folder;
    LangIni lang;
    TFormErrors errors(ProgramPaths(folder.file("brevlin"), "/nonexistent"), lang);
    Thrower thrower;
    QEvent event(QEvent::User);
    // guarded() returns false when the callable throws, records the error and shows the form.
    EXPECT_FALSE(BrevlinApplication::guarded(
        &errors, [&] { return QCoreApplication::sendEvent(&thrower, &event); }));
    EXPECT_EQ(errors.ErrorCount(), 1);
    EXPECT_TRUE(errors.isVisible());
    const auto& lines = errors.errorLog().lines();
    // Each error writes five lines; indexes 1 to 3 hold the module, the exception type and its
    // message.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "Module:  Application");
    EXPECT_EQ(lines[2], "Functions:  Exception.ClassName = std::out_of_range");
    EXPECT_EQ(lines[3], "index 7 out of range");
    EXPECT_TRUE(errors.me->toPlainText().contains("std::out_of_range"));

    // A thrown int has no message. Its entry starts after the first five lines, so its type line
    // sits at index 5 + 2 = 7.
    EXPECT_FALSE(BrevlinApplication::guarded(&errors, []() -> bool { throw 42; }));
    EXPECT_EQ(errors.errorLog().lines()[7], "Functions:  Exception.ClassName = int");
    // With no errors form and nothing thrown, the callable's result passes straight through.
    EXPECT_TRUE(BrevlinApplication::guarded(nullptr, [] { return true; }));
}

} // namespace
