/*
 * Tests the progress, error-log and query windows on their own, without a main window. useFile
 * opens a language file in the shared LangIni and makes each window re-read its texts through
 * LoadStrings; the captions are then compared with a marker file's markers or with the built-in
 * defaults. Other cases cover the "\n" escape in the overwrite prompt, emptying the progress log
 * on reload, the width of the abort-after-current buttons, rendering in the shipped languages, and
 * each window keeping to its own LangIni.
 */
#include "app/form_query.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/progress_panel.h"
#include "i18n/caption_applier.h"
#include "i18n/caption_table.h"
#include "i18n/lang_ini.h"
#include "util/program_paths.h"

#include "caption_probe.h"
#include "temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using caption_probe::markerLanguageFile;
using caption_probe::wrongCaptions;

// Ends each line with a newline so a failing EXPECT_EQ against "" prints each wrong caption on its
// own line.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The progress and error-log windows as the program builds them, switched between a
// language file giving every key a marker and one without any caption keys.
class WindowCaptionsTest : public ::testing::Test {
protected:
    // The file must be open before LoadStrings, because the windows read their texts only when
    // LoadStrings runs.
    void useFile(const std::string& name, const std::string& content) {
        m_lang.open(m_folder.write(name, content));
        m_progress.LoadStrings();
        m_errors.LoadStrings();
        m_query.LoadStrings();
    }

    TempFolder m_folder;
    LangIni m_lang;
    // The panel's labels and abort button are filled by the progress window once it is attached
    // with setMainPanel.
    TProgressPanel m_panel;
    TFormProgress m_progress{m_lang, m_folder.file("last_operation.txt")};
    TFormErrors m_errors{ProgramPaths(m_folder.file("brevlin"), "/nonexistent"), m_lang};
    TFormQuery m_query{m_lang};
};

TEST_F(WindowCaptionsTest, EveryKeyArrivesAndTheDefaultsReturn) {
    // Attached before any file is loaded so the panel's captions follow every later LoadStrings.
    m_progress.setMainPanel(&m_panel);
    const std::pair<QWidget*, CaptionWindow> windows[] = {{&m_progress, CaptionWindow::Progress},
                                                          {&m_errors, CaptionWindow::Errors},
                                                          {&m_query, CaptionWindow::Query}};
    // Every key of each window's caption table finds a widget to write to.
    for (const auto& [form, window] : windows)
        EXPECT_EQ(joined(CaptionApplier::missingTargets(form, window)), "");

    useFile("Marker.ini", markerLanguageFile());
    for (const auto& [form, window] : windows)
        EXPECT_EQ(joined(wrongCaptions(form, window, true)), "");
    EXPECT_EQ(m_progress.windowTitle(), "<MAIN.Progress>");
    EXPECT_EQ(m_panel.lblFile->text(), "<MAIN.lblFile>");
    EXPECT_EQ(m_panel.lblTotal->text(), "<MAIN.lblTotal>");
    EXPECT_EQ(m_errors.btnAbort->text(), "<MAIN.Close>");
    // The entry lines of the error log take their prefixes and separator from the file.
    m_errors.AddError("message", "Main", "Encoding");
    const QString log = m_errors.me->toPlainText();
    for (const char* part : {"<MAIN.Module>: ", "<MAIN.Function>: ", "<MAIN.ErrLine>"})
        EXPECT_TRUE(log.contains(part)) << part << " in " << log.toStdString();

    // A file without caption keys brings every default back, after the marker file set them all.
    useFile("Empty.ini", "[INFO]\nLangName=Empty\n");
    for (const auto& [form, window] : windows)
        EXPECT_EQ(joined(wrongCaptions(form, window, false)), "");
    EXPECT_EQ(m_panel.lblTotal->text(), "Total :");
    EXPECT_EQ(m_errors.windowTitle(), "Errors");
    EXPECT_EQ(m_query.btnNoToAll->text(), "N&o to All");
}

TEST_F(WindowCaptionsTest, TwoLineOverwritePromptShowsTwoLines) {
    // The file holds a literal backslash-n, which must show as a line break; the backslash-n
    // inside the file name filled in for %s must stay as typed.
    useFile("German.ini", "[MAIN]\nOverwritePrompt=Die Datei \"%s\" gibt es schon.\\n"
                          "Soll sie ersetzt werden?\n");
    const std::string message = m_lang.textWith("MAIN", "OverwritePrompt", {"/tmp/a\\new.mp3"});
    int answer = -1;
    m_query.ask(message, [&answer](int given) { answer = given; });
    const QString shown = m_query.lblText->text();
    m_query.btnNo->click();
    // Clicking No reports 7 to the callback.
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(shown, "Die Datei \"/tmp/a\\new.mp3\" gibt es schon.\nSoll sie ersetzt werden?");
}

TEST_F(WindowCaptionsTest, LoadingCaptionsEmptiesTheProgressLog) {
    // A line from the previous run must be gone after the next LoadStrings.
    m_progress.addMemoLine("a line of the last run");
    useFile("German.ini", "[MAIN]\nAbort=Abbrechen\n");
    EXPECT_TRUE(m_progress.me->toPlainText().isEmpty());
    EXPECT_EQ(m_progress.actAbort->text(), "Abbrechen");
}

TEST_F(WindowCaptionsTest, AbortAfterCurrentFitsItsTextInBothPlaces) {
    m_progress.setMainPanel(&m_panel);
    const std::string longText = "Nach der aktuellen Datei abbrechen, aber erst ganz am Ende";
    useFile("Long.ini", "[MAIN]\nAbortAfterCurrent=" + longText + "\n");
    // The width is the text's advance in the application font plus 20, and both the progress
    // window's button and the panel's button must get it.
    const int expected =
        QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(longText)) + 20;
    EXPECT_EQ(m_progress.btnAbortA->maximumWidth(), expected);
    EXPECT_EQ(m_panel.btnAbortA->maximumWidth(), expected);
    EXPECT_EQ(m_progress.btnAbortA->text().toStdString(), longText);
}

} // namespace

namespace {

const std::string LangSource = BREVLIN_LANG_SOURCE_DIR;
const std::string RenderFolder = BREVLIN_RENDER_DIR;

// Renders a window in one of the shipped languages to "<render folder>/<name>.png" and
// returns the captions that do not fit.
std::vector<std::string> renderIn(QWidget* window, const std::string& name) {
    // Shown and given a round of event processing so the layout is final before the grab and the
    // fit check.
    window->show();
    QApplication::processEvents();
    std::filesystem::create_directories(RenderFolder);
    window->grab().save(QString::fromStdString(RenderFolder + "/" + name + ".png"));
    return caption_probe::cutOffCaptions(window);
}

TEST_F(WindowCaptionsTest, ShippedLanguagesFitTheProgressErrorAndQueryWindows) {
    m_progress.setMainPanel(&m_panel);
    for (const char* language : {"English", "German", "French"}) {
        m_lang.open(LangSource + "/" + language + ".ini");
        m_progress.LoadStrings();
        m_errors.LoadStrings();
        m_query.LoadStrings();
        // The abort-after-current action is made visible so its button, too, is rendered and
        // checked for fit.
        m_progress.actAbortA->setVisible(true);
        EXPECT_EQ(joined(renderIn(&m_progress, std::string("progress-") + language)), "")
            << language;
        EXPECT_EQ(joined(renderIn(&m_errors, std::string("errors-") + language)), "") << language;
        EXPECT_EQ(joined(renderIn(&m_panel, std::string("panel-") + language)), "") << language;
        EXPECT_EQ(joined(renderIn(&m_query, std::string("query-") + language)), "") << language;
    }
}

// Each window reads the caption source it was given: a second program part with a
// language of its own (a test, a second main window) changes nothing in the first.
TEST_F(WindowCaptionsTest, WindowsKeepToTheirOwnCaptionSource) {
    LangIni german;
    german.open(m_folder.write("German.ini", "[MAIN]\nAbort=Abbrechen\n"));
    // A second progress window built on its own LangIni with a German file, while the fixture's
    // window gets a French one.
    TFormProgress germanProgress(german, m_folder.file("last_operation.txt"));
    m_lang.open(m_folder.write("French.ini", "[MAIN]\nAbort=Annuler\n"));
    m_progress.LoadStrings();
    germanProgress.LoadStrings();
    EXPECT_EQ(m_progress.btnAbort->text(), "Annuler");
    EXPECT_EQ(germanProgress.btnAbort->text(), "Abbrechen");
}

} // namespace
