/*
 * Checks TFormProgress, the progress window, and how it mirrors its gauges onto a TProgressPanel
 * set as main panel. Encoder console lines are parsed for "(N%)" or "Frame# a/b", and the gauges
 * move at once and then at a refresh pace, with held-back values shown by EndEncoding. The memo is
 * bounded to MaxMemoLines, and the current file's console lines, minus any containing
 * "Amplification", plus the memo lines are saved to last_operation.txt at the end. Closing is
 * refused during a run, and the abort buttons either close the window or signal abortChosen or
 * abortAfterCurrentChosen.
 */
#include "engine/form_progress.h"

#include "encoder_run.h"
#include "engine/progress_panel.h"
#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class FormProgressTest : public ::testing::Test {
protected:
    // Links the panel so that every gauge and caption change is mirrored on it.
    FormProgressTest() { m_progress.setMainPanel(&m_panel); }

    // The encoder prints a line.
    void line(const std::string& text) {
        m_console.push_back(text);
        // Like the encoder run, the whole console so far is passed each time, not only the new
        // line.
        m_progress.showConsole(m_console);
    }
    // A run of fileCount files is at file fileNo.
    void atFile(int fileNo, int fileCount, bool decoding = false) {
        // Starting a run of fileCount files resets the gauges before the file is chosen.
        m_progress.BeginEncoding(fileCount);
        m_progress.setFile(fileNo, decoding);
    }
    // Each gauge is checked in the window and on the panel, so the twins can't drift apart.
    void expectGauges(int file, int total) {
        EXPECT_EQ(m_progress.pbFile->value(), file);
        EXPECT_EQ(m_panel.pbFile->value(), file);
        EXPECT_EQ(m_progress.pbTotal->value(), total);
        EXPECT_EQ(m_panel.pbTotal->value(), total);
    }

    TempFolder m_folder;
    LangIni m_lang;
    std::vector<std::string> m_console;
    TProgressPanel m_panel;
    // The log of the last operation goes to the temp folder.
    TFormProgress m_progress{m_lang, m_folder.file("last_operation.txt")};
};

TEST_F(FormProgressTest, Looks) {
    EXPECT_EQ(m_progress.windowTitle(), "Progress");
    EXPECT_EQ(m_progress.actAbort->text(), "Abort");
    EXPECT_EQ(m_progress.btnAbort->text(), "Abort");
    EXPECT_EQ(m_panel.btnAbortA->text(), "Abort after current file");
    EXPECT_EQ(m_progress.lblFile->text(), "File :");
    EXPECT_EQ(m_panel.lblTotal->text(), "Total :");
    EXPECT_EQ(m_progress.minimumSize(), QSize(450, 250));
    EXPECT_TRUE(m_progress.me->isReadOnly());
    EXPECT_EQ(m_progress.me->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(FormProgressTest, EncodingLineMovesBothPairsOfGauges) {
    atFile(2, 3);
    line("   100/384    (22%)|    0:00/    0:01|");
    // File 2 of 3 starts at 33% of the total and adds 22% of a third: 33 + 7 = 40.
    expectGauges(22, 33 + 33 * 22 / 100);
    line("LAME 3.100 64bits (http://lame.sf.net)"); // "(" without "%"
    // A line with "(" but no "%" leaves both gauges where they were.
    expectGauges(22, 40);
    line("(x%)");
    expectGauges(22, 40);
    // Every showConsole call counts as a change, whether or not it moves a gauge.
    EXPECT_EQ(m_progress.consoleChanges(), 3);
    EXPECT_EQ(
        m_progress.me->toPlainText().toStdString(),
        "   100/384    (22%)|    0:00/    0:01|\nLAME 3.100 64bits (http://lame.sf.net)\n(x%)");
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // Counts paints and passes every event on.
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

// A burst of encoder lines moves a still gauge at once, then waits for the next refresh,
// which shows the newest value: the gauge is painted twice, not once per line. Its twin on
// the main panel keeps the same pace.
TEST_F(FormProgressTest, GaugesMoveAtOnceThenAtTheRefreshPace) {
    // A count of 0 is a batch run with no total.
    atFile(1, 0);
    m_progress.show();
    QCoreApplication::processEvents();
    PaintCounter counter(m_progress.pbFile);
    QSignalSpy refreshed(m_panel.pbFile, &QProgressBar::valueChanged);
    // Thirty values in a row: the first shows at once and the rest wait for the next refresh.
    for (int percent = 1; percent <= 30; ++percent)
        m_progress.SetFileProgress(percent);
    EXPECT_EQ(m_progress.pbFile->value(), 1);
    EXPECT_EQ(m_panel.pbFile->value(), 1);
    // Waits for the panel's refresh, which must jump straight to the newest value, 30.
    ASSERT_TRUE(refreshed.wait());
    EXPECT_EQ(m_progress.pbFile->value(), 30);
    EXPECT_EQ(m_panel.pbFile->value(), 30);
    QCoreApplication::processEvents();
    // Two paints: one for 1 and one for 30.
    EXPECT_EQ(counter.paints, 2);
}

// The end of a run shows at once what a refresh still held back.
TEST_F(FormProgressTest, EndOfAnAbortedRunShowsTheLastProgress) {
    atFile(1, 2);
    line("(10%)");
    line("(80%)");
    // 10% shows at once (total 10/2 = 5), while 80% is held for the refresh.
    expectGauges(10, 5);
    m_progress.EndEncoding(true);
    // Ending the run shows the held 80% at once, with a total of 80/2 = 40.
    expectGauges(80, 40);
}

TEST_F(FormProgressTest, BatchRunSetsTheFileGaugeOnly) {
    atFile(1, 0);
    line("(57%)");
    // With no file count, the total gauge stays at 0.
    expectGauges(57, 0);
}

TEST_F(FormProgressTest, DecodingRefreshesTheMemoAtEvery96thLine) {
    atFile(1, 1, true);
    // Decoding lines don't touch the memo until the 96th.
    for (int frame = 1; frame <= 95; ++frame)
        m_progress.showConsole({"Frame# " + std::to_string(frame) + "/200 128 kbps"});
    EXPECT_TRUE(m_progress.me->toPlainText().isEmpty());
    QSignalSpy refreshed(m_progress.pbTotal, &QProgressBar::valueChanged);
    ASSERT_TRUE(refreshed.wait());
    // Frame 95 of 200 is 47%, and with a single file the total is the same.
    expectGauges(47, 47);
    m_progress.showConsole({"Frame# 96/200 128 kbps"});
    // The memo then shows the console passed last, which holds only that line.
    EXPECT_EQ(m_progress.me->toPlainText(), "Frame# 96/200 128 kbps");
}

TEST_F(FormProgressTest, AmplificationLinesNeverReachTheLog) {
    line("first");
    line("WARNING: Amplification of some bands");
    line("last");
    m_progress.EndEncoding();
    // Any line with "Amplification" is dropped from the kept console and from the saved file,
    // which holds one line per entry.
    EXPECT_EQ(m_progress.console(), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(TempFolder::read(m_folder.file("last_operation.txt")), "first\nlast\n");
}

TEST_F(FormProgressTest, FloodOfOutputIsShownBoundedAndSavedWhole) {
    // Two files: the memo mirrors the second file's output only, shows its last lines,
    // and the saved log holds every line of it with the lines added below.
    const std::size_t count = TFormProgress::MaxMemoLines + 2500;
    for (int i = 0; i < 3; ++i)
        line("first file " + std::to_string(i));
    // A memo line added after the first file.
    m_progress.addMemoLine("OK");
    m_progress.setFile(2, false);
    // A new file means a new console, so the vector restarts as with a new encoder process.
    m_console.clear();
    std::string expected;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string text =
            "Frame " + std::to_string(i) + (i == 7 ? " Amplification of some bands" : "");
        line(text);
        if (i != 7)
            expected += text + "\n";
    }
    m_progress.addMemoLine("OK");
    m_progress.appendToLastMemoLine(" and more");
    expected += "OK and more\n";
    // The memo keeps only the newest MaxMemoLines lines.
    EXPECT_EQ(static_cast<std::size_t>(m_progress.me->blockCount()), TFormProgress::MaxMemoLines);
    EXPECT_TRUE(m_progress.me->toPlainText().endsWith("Frame " + QString::number(count - 1) +
                                                      "\nOK and more"));
    // The kept console has every line of the second file except the filtered one.
    EXPECT_EQ(m_progress.console().size(), count - 1);
    m_progress.EndEncoding();
    // The saved log holds none of the first file's lines or its "OK", only the second file's lines
    // and the memo line added after them.
    EXPECT_EQ(TempFolder::read(m_folder.file("last_operation.txt")), expected);
}

TEST_F(FormProgressTest, ShowConsoleSwallowsAnEmptyConsole) {
    EXPECT_NO_THROW(m_progress.showConsole({}));
    // An empty console still counts as a change.
    EXPECT_EQ(m_progress.consoleChanges(), 1);
}

TEST_F(FormProgressTest, BeginAndEndOfARun) {
    int selected = 2;
    // The number of selected files decides whether "Abort after current file" shows: two show it,
    // one hides it.
    m_progress.setSelectedCountSource([&] { return selected; });
    line("(30%)");
    m_progress.BeginEncoding();
    // Starting a run empties the memo and resets the gauges.
    EXPECT_TRUE(m_progress.me->toPlainText().isEmpty());
    expectGauges(0, 0);
    EXPECT_TRUE(m_progress.actAbortA->isVisible());
    selected = 1;
    m_progress.BeginEncoding();
    EXPECT_FALSE(m_progress.actAbortA->isVisible());
    m_panel.show();
    m_progress.addMemoLine("OK");
    m_progress.EndEncoding();
    // A normal end fills both gauges to 100, titles the window "Done" and hides the panel.
    expectGauges(100, 100);
    EXPECT_EQ(m_progress.windowTitle(), "Done");
    EXPECT_FALSE(m_panel.isVisible());
    // Only the memo line is saved, since no console line came after the last BeginEncoding.
    EXPECT_EQ(TempFolder::read(m_folder.file("last_operation.txt")), "OK\n");
    m_progress.EndEncoding(true);
    EXPECT_EQ(m_progress.windowTitle(), "Operation aborted by user!");
}

TEST_F(FormProgressTest, UnwritableLastOperationFileIsIgnored) {
    // The folder is missing, so the write fails, yet the run still ends normally.
    TFormProgress progress(m_lang, m_folder.file("missing/last_operation.txt"));
    EXPECT_NO_THROW(progress.EndEncoding());
    EXPECT_EQ(progress.windowTitle(), "Done");
}

TEST_F(FormProgressTest, ClosingIsRefusedDuringARun) {
    m_progress.show();
    m_progress.BeginEncoding();
    // During a run, the Escape action, the Escape key and close() are all refused.
    m_progress.actEsc->trigger();
    EXPECT_TRUE(m_progress.isVisible());
    QTest::keyClick(&m_progress, Qt::Key_Escape);
    EXPECT_TRUE(m_progress.isVisible());
    m_progress.close();
    EXPECT_TRUE(m_progress.isVisible());
    m_progress.EndEncoding();
    m_progress.actEsc->trigger();
    // After the run, Escape hides the window.
    EXPECT_FALSE(m_progress.isVisible());
}

TEST_F(FormProgressTest, AbortAfterTheRunClosesTheWindow) {
    QSignalSpy aborts(&m_progress, &TFormProgress::abortChosen);
    m_progress.show();
    // Outside a run, Abort only closes the window and signals no abort.
    m_progress.btnAbort->click();
    EXPECT_FALSE(m_progress.isVisible());
    EXPECT_EQ(aborts.count(), 0);
}

TEST_F(FormProgressTest, AbortAfterCurrentFileSetsItsFlagAndTurnsRedInEveryLook) {
    QSignalSpy aborts(&m_progress, &TFormProgress::abortChosen);
    QSignalSpy abortsAfterCurrent(&m_progress, &TFormProgress::abortAfterCurrentChosen);
    m_progress.BeginEncoding();
    // Made visible by hand, since no selected-count source is set.
    m_progress.actAbortA->setVisible(true);
    m_progress.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_progress));
    // Clicked with the mouse, the button keeps the focus and the mouse stays over it.
    QTest::mouseClick(m_progress.btnAbortA, Qt::LeftButton);
    EXPECT_EQ(abortsAfterCurrent.count(), 1);
    EXPECT_EQ(aborts.count(), 0);
    const QColor red(Qt::red);
    const QColor windowText = m_progress.palette().color(QPalette::WindowText);
    // The clicked button turns red in its current state, and both buttons stay red whether plain,
    // focused or hovered.
    EXPECT_EQ(m_progress.btnAbortA->look(m_progress.btnAbortA->currentState()).text.color, red);
    TButtonEx::State focused, hovered;
    focused.focused = true;
    hovered.hovered = true;
    for (TButtonEx* button : {m_progress.btnAbortA, m_panel.btnAbortA})
        for (const TButtonEx::State& state : {TButtonEx::State{}, focused, hovered})
            EXPECT_EQ(button->look(state).text.color, red)
                << button->objectName().toStdString() << " focused " << state.focused << " hovered "
                << state.hovered;
    // The next run puts the window text color back on both buttons in every state.
    m_progress.BeginEncoding();
    for (TButtonEx* button : {m_progress.btnAbortA, m_panel.btnAbortA})
        for (const TButtonEx::State& state : {TButtonEx::State{}, focused, hovered})
            EXPECT_EQ(button->look(state).text.color, windowText);
}

// A silent shell script stands in for the encoder, with a child of its own: Abort stops
// both at once although nothing is ever printed, and the exe of neither is the LAME path.
TEST_F(FormProgressTest, AbortStopsASilentScriptEncoderAndItsChildren) {
    // A script that only sleeps, so nothing is ever printed.
    const std::string script = m_folder.write("encoder", "#!/bin/sh\nsleep 600\n");
    ::chmod(script.c_str(), 0700);
    m_progress.BeginEncoding();
    QSignalSpy aborts(&m_progress, &TFormProgress::abortChosen);
    EncoderRun run;
    // Abort stops every process of the run's pool.
    QObject::connect(&m_progress, &TFormProgress::abortChosen, [&run] { run.pool.stopAll(); });
    // Once the process runs, a queued click on Abort stops it.
    run.onStarted = [this] { QTimer::singleShot(0, [this] { m_progress.btnAbort->click(); }); };
    const auto start = std::chrono::steady_clock::now();
    // The aborted run yields 1.
    EXPECT_EQ(run.run(script, {}, &m_console), 1u);
    EXPECT_EQ(aborts.count(), 1);
    // The pipe closed, so the script's "sleep" (holding it) is gone too.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

TEST_F(FormProgressTest, MinimizeToTrayButtonRunsTheMainWindowsCommand) {
    QAction minimizeToTray;
    int runs = 0;
    QObject::connect(&minimizeToTray, &QAction::triggered, [&] { ++runs; });
    // The button triggers the given action, so the main window's command runs once per click.
    m_progress.bindMinimizeToTray(&minimizeToTray);
    m_progress.btnMinimizeToTray->click();
    EXPECT_EQ(runs, 1);
}

TEST_F(FormProgressTest, CaptionsFollowTheLanguage) {
    m_lang.open(m_folder.write("x.ini", "[MAIN]\nAbort=Abbrechen\nlblFile=Datei :\n"));
    // Reloaded captions reach the panel too: "Abort" and "lblFile" from the [MAIN] section.
    m_progress.LoadStrings();
    EXPECT_EQ(m_panel.btnAbort->text(), "Abbrechen");
    EXPECT_EQ(m_panel.lblFile->text(), "Datei :");
}

} // namespace
