/*
 * Drives the main window TFormMain under GoogleTest and Qt Test. Each test builds a form on
 * settings kept in a fresh temporary folder, then presses keys, triggers actions or closes the
 * form, and checks the widgets and the INI files left behind. The fixture hands the form a
 * recording URL opener and scripted dialogs after start(), so help pages, links and file or folder
 * choices are captured and answered at once, without a desktop. Several tests attach progress and
 * error windows so that failures during a load or a close can be counted in the error log. Closing
 * the form, or raising SIGTERM once handleQuitRequests has run, drives the close sequence that
 * writes the settings, which tests then read back, often after a second start.
 */
#include "shell/close_sequence.h"
#include "shell/form_main.h"

#include "controls/link_label.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/lame_encoder_check.h"
#include "engine/progress_panel.h"
#include "filelist/file_list.h"
#include "filelist/file_list_view.h"
#include "settings/lame_params.h"
#include "shell/about_page.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/main_dialogs.h"
#include "shell/main_tool_bar.h"
#include "shell/options_page.h"
#include "shell/program_settings.h"
#include "shell/url_opener.h"
#include "util/ini_file.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

// Stands in for the desktop's opener: it launches nothing and keeps every address in call order,
// so a test can compare the whole sequence of opened pages at once.
class RecordingOpener : public UrlOpener {
public:
    // Tests clear this before a key press, so its size counts only what that press opened.
    std::vector<std::string> opened;
    void open(const std::string& address) override { opened.push_back(address); }
};

// An opener of a desktop without a browser: every document fails to open.
class FailingOpener : public UrlOpener {
public:
    void open(const std::string&) override {}
    // Calls the failure callback at once, before the call returns, so the form's report path has
    // run by the time the key click in the test returns.
    void openOrReport(const std::string&, std::function<void()> failed) override { failed(); }
};

// Answers every dialog at once from the fields set beforehand and calls the callbacks inside the
// call itself, so the effect of a triggered action can be checked on the very next line.
class ScriptedDialogs : public MainDialogs {
public:
    // When false, confirm still counts and records the question but never calls yes, which models
    // the user answering No.
    bool answer = true;
    int questions = 0;
    QString lastQuestion;
    QString folder;
    QString folderStart;
    // Counts each question, keeps the last text shown and calls yes only when answer is true.
    void confirm(QWidget*, const QString& text, std::function<void()> yes) override {
        ++questions;
        lastQuestion = text;
        if (answer)
            yes();
    }
    // Handed back unchanged by both openFile and saveFile; the tests use an empty string to stand
    // for a cancelled dialog.
    QString file;
    QString fileFolder;
    QString fileFilter;
    // Records the start folder and the filter so tests can check where the dialog would open; the
    // bool argument is ignored.
    void openFile(QWidget*, const QString& start, const QString& filter, bool,
                  Chosen chosen) override {
        fileFolder = start;
        fileFilter = filter;
        chosen(file);
    }
    // Same as openFile: records the start folder and filter, ignores the default name and returns
    // file.
    void saveFile(QWidget*, const QString& start, const QString& filter, const QString&,
                  Chosen chosen) override {
        fileFolder = start;
        fileFilter = filter;
        chosen(file);
    }
    // Holds the text of the last message box, which replaces any earlier one.
    QString informed;
    void inform(QWidget*, const QString& text) override { informed = text; }
    // Records the folder the browse dialog would start in and returns folder; an empty folder
    // stands for a cancel.
    void existingFolder(QWidget*, const QString&, const QString& start, Chosen chosen) override {
        folderStart = start;
        chosen(folder);
    }
};

// Each test gets a new temporary folder, so no settings file exists unless the test writes one
// before calling start().
class FormMainTest : public ::testing::Test {
protected:
    TempFolder folder;
    LangIni lang;
    RecordingOpener opener;
    ScriptedDialogs dialogs;

    // Both paths lie in the temporary folder; tests write "brevlin.ini" there and expect the form
    // to read it as the settings file.
    ProgramPaths paths() const { return ProgramPaths(folder.file("brevlin"), folder.file("cfg")); }
    std::string settingsFile() const { return paths().settingsFile(); }

    // The opener and the dialogs are attached only after start() returns, so anything start()
    // itself opens or asks bypasses them; they see only what tests do afterwards.
    std::unique_ptr<TFormMain> start() {
        auto form = std::make_unique<TFormMain>(paths(), lang);
        form->start();
        form->setUrlOpener(&opener);
        form->setDialogs(&dialogs);
        return form;
    }
    // Looks an action up by its object name; tests dereference the result directly, so an unknown
    // name fails with a crash rather than an assertion.
    static QAction* action(TFormMain& form, const char* name) {
        return form.findChild<QAction*>(name);
    }
    // Key clicks such as F1 and F11 reach the form's shortcuts only when its window is active,
    // hence the wait for activation.
    static void showActive(TFormMain& form) {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Checks whether a page's tab is shown at all, which is separate from which page is current.
    static bool tabShown(TFormMain& form, QWidget* page) {
        return form.pc->isTabVisible(form.pc->indexOf(page));
    }
};

// With no settings file in the folder, every value shown comes from the built-in first-start
// defaults.
TEST_F(FormMainTest, FirstStartWithoutSettingsFileGivesTheDefaults) {
    auto form = start();
    EXPECT_FALSE(form->isExpertMode());
    EXPECT_TRUE(tabShown(*form, form->tsSimple));
    EXPECT_FALSE(tabShown(*form, form->tsExpert));
    // The first-start size, as far as the screen takes it.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The first-start size is capped by the available screen area, so on a small screen the
    // expected size follows the screen.
    EXPECT_EQ(form->width(), std::min(ProgramSettings::FirstStartWidth, screen.width()));
    EXPECT_EQ(form->height(), std::min(ProgramSettings::FirstStartHeight, screen.height()));
    EXPECT_EQ(form->x(), 0);
    EXPECT_EQ(form->tsInOut->edOutDir->text(),
              QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_TRUE(form->tsInOut->rbOutIn->isChecked());
    EXPECT_FALSE(form->tsInOut->rbUseBelow->isChecked());
    EXPECT_TRUE(form->tsInOut->chRemoveFromList->isChecked());
    EXPECT_FALSE(form->tsInOut->chDeleteInput->isChecked());
    EXPECT_FALSE(form->tsInOut->chOverwrite->isChecked());
    EXPECT_FALSE(form->chClose->isChecked());
    EXPECT_TRUE(form->tsOptions->chProgressInNewWindow->isChecked());
    // A new installation runs one encoder per processor core and keeps folder trees.
    EXPECT_EQ(form->tsOptions->cbParallelJobs->currentIndex(), 0);
    EXPECT_FALSE(form->tsInOut->chSkipExisting->isChecked());
    EXPECT_TRUE(form->tsInOut->chKeepFolders->isChecked());
    EXPECT_EQ(form->pc->currentWidget(), form->tsInOut);
    EXPECT_EQ(form->windowTitle(), "Brevlin 1.8");
    EXPECT_EQ(form->minimumSize(), QSize(474, 520));
    // The progress panel stays hidden while nothing is encoding.
    EXPECT_FALSE(form->pnProgress->isVisible());
    struct stat info {};
    // stat returns 0 only if the path exists, so starting must have created the presets folder.
    EXPECT_EQ(::stat(paths().presetsFolder().c_str(), &info), 0);
}

// Compares key names as an ordered vector, so the order in which closing writes the MAIN keys is
// part of what is checked, not just their presence.
TEST_F(FormMainTest, CloseWritesKeysInOrderAndSecondStartRestoresThem) {
    {
        auto form = start();
        // A new form starts in Simple mode, so one trigger switches it to Expert.
        form->actions()->actSwitchMode->trigger();
        form->resize(700, 600);
        form->move(30, 40);
        form->tsInOut->rbUseBelow->setChecked(true);
        form->tsInOut->edOutDir->setText(folder.path().c_str());
        form->tsInOut->chOverwrite->setChecked(true);
        form->chClose->setChecked(true);
        form->tsOptions->chProgressInNewWindow->setChecked(false);
        form->tsOptions->cbParallelJobs->setCurrentIndex(0); // one per processor core
        form->show();
        // close() returning true means the close sequence saved the settings and let the window
        // go.
        EXPECT_TRUE(form->close());
    }
    // Read only after the inner block has destroyed the first form, so the file holds what that
    // close wrote.
    const IniFile ini(settingsFile());
    EXPECT_EQ(ini.keyNames("MAIN"), (std::vector<std::string>{"Mode",
                                                              "Maximized",
                                                              "Left",
                                                              "Top",
                                                              "Width",
                                                              "Height",
                                                              "rbOutIn",
                                                              "rbUseBelow",
                                                              "OutDir",
                                                              "chDeleteInput",
                                                              "chRemoveFromList",
                                                              "chOverwrite",
                                                              "chSkipExisting",
                                                              "chKeepFolders",
                                                              "chNamesFromTags",
                                                              "NamePattern",
                                                              "chSafeNames",
                                                              "chClose",
                                                              "TAG_Save",
                                                              "TAG_AddEncoderInfo",
                                                              "TAG_AutoNumbering",
                                                              "TAG_FromSource",
                                                              "ProgressInNewWindow",
                                                              "ParallelJobs"}));
    // The per-core choice is stored as 0; a second start must map 0 back to that choice.
    EXPECT_EQ(ini.readInteger("MAIN", "ParallelJobs", -1), 0);
    // A second form on the same paths must restore everything the first one saved.
    auto again = start();
    EXPECT_TRUE(again->isExpertMode());
    EXPECT_EQ(again->size(), QSize(700, 600));
    EXPECT_TRUE(again->tsInOut->rbUseBelow->isChecked());
    EXPECT_FALSE(again->tsInOut->rbOutIn->isChecked());
    EXPECT_EQ(again->tsInOut->edOutDir->text(), QString(folder.path().c_str()));
    EXPECT_TRUE(again->tsInOut->chOverwrite->isChecked());
    EXPECT_TRUE(again->chClose->isChecked());
    EXPECT_FALSE(again->tsOptions->chProgressInNewWindow->isChecked());
    EXPECT_EQ(again->tsOptions->cbParallelJobs->currentText(), "One per processor core");
    // With 0 stored, the slot count follows the machine: the ideal thread count, held between 1
    // and MaxParallelJobs.
    EXPECT_EQ(again->tsOptions->encoderSlots(),
              std::clamp(QThread::idealThreadCount(), 1, ProgramSettings::MaxParallelJobs));
}

TEST_F(FormMainTest, StoredSettingsThatCannotBeUsedAsTheyStandAreHandledSafely) {
    // A size beyond any screen, an output folder whose name is not UTF-8, a language file
    // that never ends and a FIFO among the language files: the start neither hangs nor
    // crashes, and the folder's bytes are written back as they were.
    const std::string outDir = folder.path() + "/Musik f\xfcr \xff";
    // rbUseBelow=1 makes the stored OutDir the folder in use, and the geometry keys hold the
    // extreme values of a 32-bit int.
    folder.write("brevlin.ini", "[MAIN]\nWidth=2147483647\nHeight=2147483647\nLeft=2147483647\n"
                                "Top=-2147483648\nrbUseBelow=1\nLangFile=/dev/zero\nOutDir=" +
                                    outDir + "\n");
    std::filesystem::create_directories(paths().langFolder());
    // A FIFO with no writer blocks a plain read, so the form must skip it when it scans the
    // language folder; mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo((paths().langFolder() + "/fifo.ini").c_str(), 0600), 0);
    {
        auto form = start();
        form->show();
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // Whatever the stored geometry, the shown window must fit the available screen and start
        // at a non-negative position.
        EXPECT_LE(form->width(), screen.width());
        EXPECT_LE(form->height(), screen.height());
        EXPECT_GE(form->x(), 0);
        EXPECT_GE(form->y(), 0);
        EXPECT_TRUE(form->close());
    }
    // Compared as std::string, byte for byte, so any conversion to and from text that changed the
    // bytes would show here.
    EXPECT_EQ(IniFile(settingsFile()).readString("MAIN", "OutDir", ""), outDir);
}

// Top and Height are absent, so only the keys given and the maximized flag are under test.
TEST_F(FormMainTest, MaximizedStartKeepsStoredGeometry) {
    folder.write("brevlin.ini", "[MAIN]\nMaximized=1\nLeft=7\nWidth=640\nMode=Expert\n");
    {
        auto form = start();
        EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(form->isExpertMode());
        EXPECT_TRUE(form->close());
    }
    const IniFile ini(settingsFile());
    // Closing a maximized window must write back the stored normal geometry (Left 7, Width 640),
    // not the maximized one.
    EXPECT_TRUE(ini.readBool("MAIN", "Maximized", false));
    EXPECT_EQ(ini.readInteger("MAIN", "Left", 0), 7);
    EXPECT_EQ(ini.readInteger("MAIN", "Width", 0), 640);
}

// A stored encoder path that does not exist is still used as it stands, and it is not replaced
// with the default when the settings are saved.
TEST_F(FormMainTest, LameExeNamingAMissingFileIsUsedAndShownWithoutHintNorRewritten) {
    folder.write("brevlin.ini", "[MAIN]\nLameExe=/missing/lame\n");
    {
        auto form = start();
        EXPECT_EQ(form->lamePath(), "/missing/lame");
        EXPECT_EQ(form->tsOptions->edLameExe->text(), "/missing/lame");
        // The box's tooltip holds the runnable full path, so an empty tooltip means that no
        // runnable program was found.
        EXPECT_TRUE(form->tsOptions->edLameExe->toolTip().isEmpty());
        form->close();
    }
    EXPECT_EQ(IniFile(settingsFile()).readString("MAIN", "LameExe", ""), "/missing/lame");
    // An empty file named mylame is enough; the test checks only that lamePath follows the box and
    // that close saves the new text.
    folder.write("mylame", "");
    auto form = start();
    form->tsOptions->edLameExe->setText(folder.file("mylame").c_str());
    // lamePath reflects the box as soon as its text changes, without any separate apply step.
    EXPECT_EQ(form->lamePath(), folder.file("mylame"));
    form->close();
    EXPECT_EQ(IniFile(settingsFile()).readString("MAIN", "LameExe", ""), folder.file("mylame"));
}

// Keys that the form does not manage keep their stored values, and the two named keys are never
// added by a close.
TEST_F(FormMainTest, HiddenKeysAreNeverWritten) {
    folder.write("brevlin.ini", "[MAIN]\nbSaveErrorLog=0\nHelpFile=x.chm\n");
    auto form = start();
    form->close();
    const IniFile ini(settingsFile());
    EXPECT_EQ(ini.readString("MAIN", "bSaveErrorLog", ""), "0");
    EXPECT_EQ(ini.readString("MAIN", "HelpFile", ""), "x.chm");
    EXPECT_FALSE(ini.hasKey("MAIN", "bAutoCloseProgressWindow"));
    EXPECT_FALSE(ini.hasKey("MAIN", "bMultipleInstances"));
}

TEST_F(FormMainTest, LastLameSettingsAreSavedAtCloseAndTheirModeWinsAtStart) {
    {
        auto form = start();
        form->actions()->actSwitchMode->trigger();
        form->close();
    }
    // The last LAME settings go to a file of their own beside the main settings file.
    const IniFile last(paths().lastSettingsFile());
    EXPECT_EQ(last.readString("GENERAL", "Mode", ""), "Expert");
    // A section with more than 50 keys shows the advanced LAME settings are written in full, not
    // only the changed ones.
    EXPECT_EQ(last.keyNames("EXPERT_ADVANCED").size() > 50, true);
    // The settings file says Simple, the last LAME settings say Expert: Expert wins.
    IniFile(settingsFile()).writeString("MAIN", "Mode", "Simple");
    auto again = start();
    EXPECT_TRUE(again->isExpertMode());
}

TEST_F(FormMainTest, LameSettingsDialogsStartInThePresetsFolder) {
    auto form = start();
    form->actions()->actSwitchMode->trigger();
    // The scripted dialog returns this name when saving, and the presets folder is part of the
    // path.
    dialogs.file = folder.file("presets/mine.ini").c_str();
    form->actions()->actSavePreset->trigger();
    EXPECT_EQ(dialogs.fileFolder, QString(paths().presetsFolder().c_str()));
    EXPECT_EQ(dialogs.fileFilter, "INI Files (*.ini)");
    // A saved preset records the mode it was saved in.
    EXPECT_EQ(IniFile(folder.file("presets/mine.ini")).readString("GENERAL", "Mode", ""), "Expert");
    form->actions()->actSwitchMode->trigger();
    EXPECT_FALSE(form->isExpertMode());
    // This menu item loads the same file again (dialogs.file is unchanged), which restores Expert
    // mode.
    form->findChild<QAction*>("mnuLoadLameSettings")->trigger();
    EXPECT_TRUE(form->isExpertMode());
    // A name that does not exist loads as an empty file: Simple mode.
    dialogs.file = folder.file("presets/none.ini").c_str();
    form->actions()->actLoadPreset->trigger();
    EXPECT_FALSE(form->isExpertMode());
    // A FIFO or a device is reported in the error log and not read; the settings stay.
    TFormProgress progress(lang, paths().lastOperationFile());
    TFormErrors errors(paths(), lang);
    form->setCompanionWindows(&progress, &errors);
    form->actions()->actSwitchMode->trigger();
    ASSERT_EQ(::mkfifo(folder.file("presets/fifo.ini").c_str(), 0600), 0);
    // A FIFO and a character device each fail the regular-file check; the mode stays Expert, which
    // shows that neither was read.
    for (const std::string& path : {folder.file("presets/fifo.ini"), std::string("/dev/zero")}) {
        dialogs.file = path.c_str();
        form->actions()->actLoadPreset->trigger();
        EXPECT_TRUE(form->isExpertMode());
        EXPECT_TRUE(errors.me->toPlainText().contains(
            QString::fromStdString("\"" + path + "\" is not a regular file")));
    }
    // One log entry per refused file.
    EXPECT_EQ(errors.ErrorCount(), 2);
    // Switches to Simple and back to Expert, then a cancelled load must leave the mode as it was.
    form->actions()->actSwitchMode->trigger();
    dialogs.file.clear(); // cancelled
    form->actions()->actSwitchMode->trigger();
    form->actions()->actLoadPreset->trigger();
    EXPECT_TRUE(form->isExpertMode());
}

// A settings file whose folder cannot be made (root included): its path leads through a
// plain file.
void makeUnwritable(const TempFolder& folder, const std::string& settingsFile) {
    // The settings path becomes a symlink to a file inside "blocker", which is a plain file, so
    // neither the target file nor its folder can be created, whatever the user's rights.
    folder.write("blocker", "");
    ::symlink(folder.file("blocker/brevlin.ini").c_str(), settingsFile.c_str());
}

// When the settings cannot be written, the close box fails: close() returns false, the window
// stays visible, and the failure is logged once and shown in the error window.
TEST_F(FormMainTest, UnwritableSettingsFileKeepsTheWindowOpen) {
    makeUnwritable(folder, settingsFile());
    auto form = start();
    TFormProgress progress(lang, paths().lastOperationFile());
    TFormErrors errors(paths(), lang);
    form->setCompanionWindows(&progress, &errors);
    form->show();
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // The close sequence keeps the text of its last failure so it can be checked after the call.
    EXPECT_EQ(form->closeSequence().lastCloseError(), "Unable to write to " + settingsFile());
    EXPECT_EQ(errors.ErrorCount(), 1);
    EXPECT_TRUE(errors.isVisible());
}

// Only the close box keeps the window open when the settings cannot be written; a
// termination signal still ends the program, with the failed save in the error log.
TEST_F(FormMainTest, TerminationSignalEndsEvenWhenTheSettingsCannotBeWritten) {
    makeUnwritable(folder, settingsFile());
    auto form = start();
    // Must run before the raise below; without it SIGTERM's default action would end the test
    // process itself.
    form->closeSequence().handleQuitRequests();
    TFormProgress progress(lang, paths().lastOperationFile());
    TFormErrors errors(paths(), lang);
    form->setCompanionWindows(&progress, &errors);
    form->show();
    // This failed close is the first of the two log entries counted below.
    EXPECT_FALSE(form->close());
    bool closed = false;
    // Connected before the raise, because the closed signal arrives later from the event loop,
    // which qWaitFor keeps running until the flag is set or it times out.
    QObject::connect(form.get(), &TFormMain::closed, [&closed] { closed = true; });
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed; }));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->closeSequence().lastCloseError(), "Unable to write to " + settingsFile());
    EXPECT_EQ(errors.ErrorCount(), 2); // the close box's try and the signal's
}

// A read-only settings file, and one too large to read, survive starts and closes byte
// for byte; each close says why in the error log and still ends.
TEST_F(FormMainTest, SettingsFilesToKeepSurviveStartsAndCloses) {
    // The huge content is padded with ';' to 100 bytes past MaxFileSize, so only its size stops it
    // from being read.
    const std::string readOnly = "[MAIN]\nMode=Expert\nWidth=900\n";
    std::string huge = "[MAIN]\nMode=Expert\n";
    huge.resize(IniFile::MaxFileSize + 100, ';');
    for (const std::string& content : {readOnly, huge}) {
        folder.write("brevlin.ini", content);
        ::chmod(settingsFile().c_str(), content == readOnly ? 0444 : 0644);
        // Two starts each, so a second start after a failed first close is covered too.
        for (int start = 0; start < 2; ++start) {
            auto form = this->start();
            TFormProgress progress(lang, paths().lastOperationFile());
            TFormErrors errors(paths(), lang);
            form->setCompanionWindows(&progress, &errors);
            // Switching the mode gives the close a change that it would otherwise write.
            form->actions()->actSwitchMode->trigger();
            // Unlike the unwritable case, these closes succeed, each with one log entry that names
            // the settings file.
            EXPECT_TRUE(form->close());
            EXPECT_EQ(errors.ErrorCount(), 1);
            const auto& lines = errors.errorLog().lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [this](const std::string& line) {
                return line.find(settingsFile()) != std::string::npos;
            }));
        }
        ::chmod(settingsFile().c_str(), 0644);
        // Read back as a whole string, so any byte written by either start or close fails the
        // check.
        EXPECT_TRUE(TempFolder::read(settingsFile()) == content) << content.substr(0, 30);
    }
}

// With the quit requests handled, SIGTERM hides the window and saves the settings, just as a
// normal close would.
TEST_F(FormMainTest, TerminationSignalRunsTheCloseSequence) {
    auto form = start();
    form->closeSequence().handleQuitRequests();
    form->show();
    bool closed = false;
    QObject::connect(form.get(), &TFormMain::closed, [&closed] { closed = true; });
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed; }));
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(IniFile(settingsFile()).exists());
}

// The command removes the program's "Open with" entry and exits without saving: neither settings
// file changes, and the session's error is not written to the error log file.
TEST_F(FormMainTest, DeleteRegistryKeysAndExitLeavesTheProgramsFilesAlone) {
    // The "Open with" entry it removes lives in the test's own data folder.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", folder.file("share").c_str(), 1);
    // Both files hold content a save would rewrite, including a comment line of the user's, so any
    // save shows as a difference.
    const std::string before = "[MAIN]\nMode=S\n; the user's own line\n";
    const std::string lastBefore = "[GENERAL]\nMode=Simple\n";
    folder.write("brevlin.ini", before);
    ::mkdir(folder.file("presets").c_str(), 0755);
    folder.write("presets/__Last.ini", lastBefore);
    {
        auto form = start();
        TFormProgress progress(lang, paths().lastOperationFile());
        TFormErrors errors(paths(), lang);
        form->setCompanionWindows(&progress, &errors);
        // An entry in the error window would be saved at a normal close; here the log file must
        // not be created.
        errors.AddError("an entry of this session", "Main", "Test");
        form->show();
        // The command ends the application's event loop through the program's entry.
        QObject::connect(form.get(), &TFormMain::programEndRequested,
                         [](int status) { QCoreApplication::exit(status); });
        // A zero timer makes the trigger run inside the event loop that exec starts; exec then
        // returns the status passed through programEndRequested, expected to be 0.
        QTimer::singleShot(0, form->actions()->actDeleteRegKeys, &QAction::trigger);
        EXPECT_EQ(QApplication::exec(), 0);
    }
    EXPECT_EQ(TempFolder::read(settingsFile()), before);
    EXPECT_EQ(TempFolder::read(paths().lastSettingsFile()), lastBefore);
    struct stat info {};
    EXPECT_NE(::stat(paths().errorLogFile().c_str(), &info), 0);
    // Restores the data folder variable as it was, unset if it was unset, so later tests see the
    // same environment.
    if (savedDataHome.isNull())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", savedDataHome.constData(), 1);
}

// F11 toggles the mode and moves the current page between the Simple and Expert pages, and it
// relabels the switch action for the next use.
TEST_F(FormMainTest, F11TwiceReturnsToTheStartingModeAndTheActivePageFollows) {
    auto form = start();
    showActive(*form);
    form->pc->setCurrentWidget(form->tsSimple);
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_TRUE(form->isExpertMode());
    EXPECT_EQ(form->pc->currentWidget(), form->tsExpert);
    EXPECT_EQ(form->actions()->actSwitchMode->text(), "Switch to Simple Mode");
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_FALSE(form->isExpertMode());
    EXPECT_EQ(form->pc->currentWidget(), form->tsSimple);
    EXPECT_EQ(form->actions()->actSwitchMode->text(), "Switch to Expert Mode");
    // A page other than Simple or Expert stays current when the mode changes.
    form->pc->setCurrentWidget(form->tsTag);
    QTest::keyClick(form.get(), Qt::Key_F11);
    EXPECT_EQ(form->pc->currentWidget(), form->tsTag);
}

// Each row gives the page, the mode and the LAME subpage, and the help topic F1 must open for
// them.
TEST_F(FormMainTest, F1OpensTheTopicOfThePage) {
    auto form = start();
    showActive(*form);
    struct Case {
        QWidget* page;
        bool expert;
        bool basic;
        const char* topic;
    } cases[] = {{form->tsInOut, false, true, "inout.html"},
                 {form->tsSimple, false, true, "simple.html"},
                 {form->tsExpert, true, true, "expert_basic.html"},
                 {form->tsExpert, true, false, "expert_advanced.html"},
                 {form->tsTag, true, true, "tag.html"},
                 {form->tsOptions, false, true, "options.html"},
                 {form->tsAbout, false, true, "index.html"}};
    for (const auto& c : cases) {
        // Switches only when the current mode differs, because each trigger toggles the mode.
        if (c.expert != form->isExpertMode())
            form->actions()->actSwitchMode->trigger();
        // The LAME subpage decides between the basic and advanced Expert topics; it is set for
        // every row even where the topic does not depend on it.
        form->pcLame->setCurrentWidget(c.basic ? form->tsLameBasic : form->tsLameAdvanced);
        form->pc->setCurrentWidget(c.page);
        opener.opened.clear();
        QTest::keyClick(form.get(), Qt::Key_F1);
        ASSERT_EQ(opener.opened.size(), 1u) << c.topic;
        // Topics are files under the help folder's html subfolder.
        EXPECT_EQ(opener.opened[0], paths().helpFolder() + "/html/" + c.topic);
    }
}

TEST_F(FormMainTest, F1WithoutABrowserSaysSoAndGivesTheHelpFile) {
    auto form = start();
    FailingOpener failing;
    form->setUrlOpener(&failing);
    showActive(*form);
    form->pc->setCurrentWidget(form->tsInOut);
    QTest::keyClick(form.get(), Qt::Key_F1);
    // The message names the help file itself so the user can open it by hand.
    EXPECT_EQ(dialogs.informed.toStdString(), "The help page could not be opened.\nHelp file: " +
                                                  paths().helpFolder() + "/html/inout.html");
}

// The first line "lame --version" prints, read here the way a user would.
std::string lameVersionLine() {
    std::string line;
    // stderr is joined to stdout so the first line is read wherever the program prints it; if
    // popen fails, the line stays empty.
    if (FILE* lame = ::popen("lame --version 2>&1", "r")) {
        char buffer[512] = {};
        // fgets stops at the first newline or after 511 characters, so only the first line is
        // kept.
        if (std::fgets(buffer, sizeof buffer, lame))
            line = buffer;
        ::pclose(lame);
    }
    // Strips trailing newlines and spaces so the text can be compared with the label's.
    while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    return line;
}

// The About page asks the encoder for its version only when it is first shown, and asks again
// whenever showVersions is called.
TEST_F(FormMainTest, AboutPageShowsTheVersionsInUseWhenFirstShown) {
    AboutPage about;
    std::string lamePath = "lame";
    // The lambda reads lamePath by reference, so the change made further down is what showVersions
    // asks about.
    about.setLamePathSource([&lamePath] { return lamePath; });
    about.InitAboutTab();
    EXPECT_EQ(about.lblLame->text(), "LAME - MPEG layer III encoder"); // not asked yet
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const std::string line = lameVersionLine();
    // The test needs a lame program on PATH whose version line contains this text.
    ASSERT_NE(line.find("3.100"), std::string::npos) << line;
    EXPECT_EQ(about.lblLame->text().toStdString(), line + " - MPEG layer III encoder");
    EXPECT_EQ(about.lblId3lib->text(), "id3lib 3.8.3 - ID3v1/ID3v2 tagging library");
    lamePath = folder.file("no-lame");
    about.showVersions();
    // A path that does not run keeps the generic label, with the path and the reason in brackets.
    EXPECT_EQ(about.lblLame->text().toStdString(),
              "LAME - MPEG layer III encoder (\"" + lamePath + "\" does not run)");
}

// The default encoder is the bare name "lame", run through PATH: the box shows the name
// in use and the full path as its hint; a bare name that PATH finds can be typed in.
TEST_F(FormMainTest, LameEncoderBoxShowsTheBareNameInUseAndItsFullPath) {
    auto form = start();
    ASSERT_EQ(form->lamePath(), "lame");
    EXPECT_EQ(form->tsOptions->edLameExe->text(), "lame");
    // The tooltip shows the full path that PATH lookup gives for the bare name.
    EXPECT_EQ(form->tsOptions->edLameExe->toolTip(), QStandardPaths::findExecutable("lame"));
    EXPECT_FALSE(form->tsOptions->edLameExe->toolTip().isEmpty());
    // Any bare name that PATH finds is accepted and used as it stands, here the shell.
    form->tsOptions->edLameExe->setText("sh");
    EXPECT_EQ(form->lamePath(), "sh");
    EXPECT_EQ(form->tsOptions->edLameExe->toolTip(), QStandardPaths::findExecutable("sh"));
}

// The encoder is what the box says: the box keeps what was typed, and the line under it
// says at once when that is no executable program, with the fix. A run then never falls
// back to another encoder. An emptied box means the default encoder.
TEST_F(FormMainTest, LameEncoderBoxSaysAtOnceWhenThePathIsNoProgram) {
    // Needs lame on PATH; the valid cases below expect this full path.
    const std::string installed = QStandardPaths::findExecutable("lame").toStdString();
    ASSERT_FALSE(installed.empty());
    // A script with mode 0644 exists but is not executable.
    const std::string plainFile = folder.write("plain/lame", "#!/bin/sh\n");
    ::chmod(plainFile.c_str(), 0644);
    // A folder named lame, which must not count as a program.
    std::filesystem::create_directories(folder.file("dir/lame"));
    struct Case {
        std::string typed;
        std::string runsFrom; // "" when it cannot run
    };
    const Case cases[] = {
        {"/opt/nowhere/lame", ""},     // missing
        {folder.file("dir/lame"), ""}, // a folder
        {plainFile, ""},               // not executable
        {"no-such-encoder-here", ""},  // a bare name PATH does not find
        {"lame", installed},           // a bare name PATH finds
        {installed, installed},        // a valid path
    };
    auto form = start();
    OptionsPage& options = *form->tsOptions;
    for (const Case& c : cases) {
        // Each case sets the box, then checks the stored path, the tooltip, the shared check and
        // the problem line against one another.
        options.edLameExe->setText(QString::fromStdString(c.typed));
        EXPECT_EQ(options.edLameExe->text().toStdString(), c.typed);
        EXPECT_EQ(form->lamePath(), c.typed);
        EXPECT_EQ(options.edLameExe->toolTip().toStdString(), c.runsFrom) << c.typed;
        EXPECT_EQ(LameEncoderCheck::runnablePath(c.typed), c.runsFrom) << c.typed;
        const std::string said = options.lblLameExeProblem->text().toStdString();
        // isVisibleTo checks visibility relative to the page, so the check works without showing
        // the window.
        EXPECT_EQ(options.lblLameExeProblem->isVisibleTo(&options), c.runsFrom.empty()) << c.typed;
        // The problem line shows exactly the text of the shared check; the find calls below check
        // that it names the path and gives the install hint.
        EXPECT_EQ(said, LameEncoderCheck::problemText(lang, c.typed)) << c.typed;
        if (c.runsFrom.empty()) {
            EXPECT_NE(said.find("\"" + c.typed + "\" cannot be run"), std::string::npos) << said;
            EXPECT_NE(said.find("sudo apt install lame"), std::string::npos) << said;
        }
    }
    // An emptied box means the default encoder, and no problem is shown.
    options.edLameExe->setText({});
    EXPECT_EQ(form->lamePath(), paths().defaultLamePath());
    EXPECT_TRUE(options.lblLameExeProblem->isHidden());
}

// With no files in the list, the commands that act on files are disabled, while those that add
// files, switch mode or exit stay enabled.
TEST_F(FormMainTest, EmptyListDisablesTheListCommands) {
    auto form = start();
    for (const char* name : {"actSelectAll", "actInvertSelection", "actSaveFileList",
                             "actRemoveSelected", "actSaveBat", "actEncode", "actReencode"})
        EXPECT_FALSE(action(*form, name)->isEnabled()) << name;
    for (const char* name :
         {"actAddFiles", "actAddFolder", "actExit", "actSwitchMode", "actLoadFileList"})
        EXPECT_TRUE(action(*form, name)->isEnabled()) << name;
}

TEST_F(FormMainTest, CommandTableKeysAndMenus) {
    auto form = start();
    // An empty QKeySequence means the action must have no shortcut at all.
    const std::pair<const char*, QKeySequence> keys[] = {
        {"actEncode", QKeySequence(Qt::Key_F9)},
        {"actReencode", QKeySequence(Qt::Key_F8)},
        {"actSwitchMode", QKeySequence(Qt::Key_F11)},
        {"actShowHideErrors", QKeySequence(Qt::Key_F12)},
        {"actShowHideProgressWindow", QKeySequence(Qt::Key_F10)},
        {"actAddFiles", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"actAddFolder", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
        {"actLoadFileList", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"actLoadPreset", QKeySequence()},
        {"actSavePreset", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"actSaveBat", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)},
        {"actRemoveSelected", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"actMinimizeToTray", QKeySequence(Qt::CTRL | Qt::Key_M)}};
    for (const auto& [name, key] : keys)
        EXPECT_EQ(action(*form, name)->shortcut(), key) << name;
    QStringList menus;
    for (QAction* item : form->menuBar()->actions())
        menus << item->text();
    EXPECT_EQ(menus, QStringList({"File", "File list", "View", "Language", "LAME", "|", "Help"}));
    // The View menu is present but its entry in the menu bar is hidden.
    EXPECT_FALSE(form->findChild<QMenu*>("mnuView")->menuAction()->isVisible());
    // These two menu items show their key text after a tab within their own text.
    EXPECT_TRUE(form->findChild<QAction*>("mnuLoadLameSettings")->text().endsWith("\tCtrl+O"));
    EXPECT_TRUE(form->findChild<QAction*>("mnuLoadFileList")->text().endsWith("\tCtrl+Shift+O"));
    // "Add folder..." follows "Add files to list..." in the File list menu and the list's
    // context menu.
    for (const char* menu : {"mnuFileList", "popLvFiles"}) {
        const QList<QAction*> items = form->findChild<QMenu*>(menu)->actions();
        ASSERT_GE(items.size(), 2) << menu;
        EXPECT_EQ(items[0], action(*form, "actAddFiles")) << menu;
        EXPECT_EQ(items[1], action(*form, "actAddFolder")) << menu;
    }
    EXPECT_EQ(action(*form, "actAddFolder")->text(), "Add folder...");
}

// Restoring the defaults asks first; No changes nothing, Yes resets the window's options and the
// encoder path but keeps the mode.
TEST_F(FormMainTest, DefaultSettingsAskFirstAndRestoreTheOptions) {
    auto form = start();
    form->actions()->actSwitchMode->trigger();
    form->tsInOut->rbUseBelow->setChecked(true);
    form->tsInOut->chDeleteInput->setChecked(true);
    form->tsInOut->chOverwrite->setChecked(true);
    form->tsInOut->chRemoveFromList->setChecked(false);
    form->chClose->setChecked(true);
    form->tsOptions->chProgressInNewWindow->setChecked(false);
    // Index 4 is any choice other than the default 0, so the reset to 0 can be seen.
    form->tsOptions->cbParallelJobs->setCurrentIndex(4);
    dialogs.answer = false;
    form->actions()->actDefaultSettings->trigger();
    EXPECT_EQ(dialogs.lastQuestion, "Restore default settings.\nAre you sure?");
    // After answering No, an option that was changed keeps its value.
    EXPECT_TRUE(form->tsInOut->chDeleteInput->isChecked());
    dialogs.answer = true;
    form->actions()->actDefaultSettings->trigger();
    EXPECT_TRUE(form->tsInOut->rbOutIn->isChecked());
    EXPECT_FALSE(form->tsInOut->chDeleteInput->isChecked());
    EXPECT_FALSE(form->tsInOut->chOverwrite->isChecked());
    EXPECT_TRUE(form->tsInOut->chRemoveFromList->isChecked());
    EXPECT_FALSE(form->chClose->isChecked());
    EXPECT_TRUE(form->tsOptions->chProgressInNewWindow->isChecked());
    EXPECT_EQ(form->tsOptions->cbParallelJobs->currentIndex(), 0);
    EXPECT_EQ(form->tsOptions->edLameExe->text(), "lame");
    EXPECT_EQ(form->lamePath(), "lame");
    EXPECT_TRUE(form->isExpertMode()); // the mode stays
}

// Restoring the LAME defaults asks first; Yes resets the LAME settings and switches to Simple
// mode.
TEST_F(FormMainTest, LameDefaultSettingsAskAndSwitchToSimpleMode) {
    auto form = start();
    form->actions()->actSwitchMode->trigger();
    form->lameSettings().settings().SIMPLE.Bitrate.setPosition(128);
    dialogs.answer = false;
    form->actions()->actDefaultLAMESettings->trigger();
    EXPECT_EQ(dialogs.lastQuestion, "Restore default LAME settings.\nAre you sure?");
    EXPECT_TRUE(form->isExpertMode());
    // After No, neither the mode nor the changed bitrate is touched.
    EXPECT_EQ(form->lameSettings().settings().SIMPLE.Bitrate.position(), 128);
    dialogs.answer = true;
    form->actions()->actDefaultLAMESettings->trigger();
    EXPECT_FALSE(form->isExpertMode());
    // After Yes, the bitrate is back at its default and the parameters built from the settings
    // match the default ones.
    EXPECT_EQ(form->lameSettings().settings().SIMPLE.Bitrate.position(), 192);
    EXPECT_EQ(GetEncodingParams(form->lameSettings().settings(), false),
              "-V 2 --vbr-new <input_file> <output_file>");
    // The Simple page shows the reset values.
    EXPECT_EQ(form->findChild<QLabel*>("lblSimpleBitrateValue")->text(), "192");
}

// The browse dialog starts in the folder named in the box, or in the folder that holds the file
// named there; a cancel keeps the box as it is.
TEST_F(FormMainTest, OutputFolderBrowseStartsInAFolder) {
    auto form = start();
    // The folder box and its button only work with "Use below:".
    EXPECT_FALSE(form->tsInOut->edOutDir->isEnabled());
    EXPECT_FALSE(form->tsInOut->btnBrowseOutDir->isEnabled());
    form->tsInOut->rbUseBelow->setChecked(true);
    EXPECT_TRUE(form->tsInOut->btnBrowseOutDir->isEnabled());
    dialogs.folder = "/chosen";
    form->tsInOut->edOutDir->setText(folder.path().c_str());
    form->tsInOut->btnBrowseOutDir->click();
    EXPECT_EQ(dialogs.folderStart, QString(folder.path().c_str()));
    EXPECT_EQ(form->tsInOut->edOutDir->text(), "/chosen");
    // The box now names a file inside the temporary folder, so the dialog must start in that
    // folder: the file's parent.
    form->tsInOut->edOutDir->setText(folder.write("file.txt", "").c_str());
    form->tsInOut->btnBrowseOutDir->click();
    EXPECT_EQ(dialogs.folderStart, QString(folder.path().c_str()));
    // The earlier choice stays in the box after the cancel.
    dialogs.folder.clear(); // cancelled: nothing changes
    form->tsInOut->btnBrowseOutDir->click();
    EXPECT_EQ(form->tsInOut->edOutDir->text(), "/chosen");
}

TEST_F(FormMainTest, AboutLinksOpenTheirAddresses) {
    auto form = start();
    EXPECT_EQ(form->tsAbout->lblName->text(), "Brevlin");
    EXPECT_EQ(form->tsAbout->lblVersion->text(), "Version 1.8");
    // Spaces around an address are trimmed, and an address that is all spaces opens nothing, so
    // the second call adds no entry.
    form->tsAbout->ShellRun("  https://example.org/x  ");
    form->tsAbout->ShellRun("   ");
    // The LAME image, the id3lib link and the menu action each open their page; the expected
    // vector fixes this order.
    form->tsAbout->imgLame->click();
    form->show();
    QTest::mouseClick(static_cast<QWidget*>(form->tsAbout->lnkId3lib), Qt::LeftButton);
    form->actions()->actVisitLameHP->trigger();
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{"https://example.org/x", MainActions::LameHomePage,
                                        AboutPage::Id3libHomePage, MainActions::LameHomePage}));
}

// The panel is centred within its background, with the odd pixel on the left: d = 101 gives x =
// 101 - 50 = 51; a panel wider than the background sits at 0.
TEST_F(FormMainTest, AboutPanelIsCentred) {
    auto form = start();
    form->resize(800, 700);
    form->show();
    const QWidget* bg = form->tsAbout->pnAboutBg;
    const QWidget* panel = form->tsAbout->pnAbout;
    form->pc->setCurrentWidget(form->tsAbout);
    QApplication::processEvents();
    const int d = bg->width() - panel->width();
    // d - d / 2 rounds up, so for d = 7 the panel sits at x = 4.
    EXPECT_EQ(panel->x(), d < 0 ? 0 : d - d / 2);
}

TEST_F(FormMainTest, ShowHideToolbar) {
    auto form = start();
    form->show();
    // The toolbar action is checkable: the first trigger hides the tool bar panel and unchecks it,
    // the second shows the panel again.
    form->actions()->actShowHideToolBar->trigger();
    EXPECT_FALSE(form->pnMenu->isVisible());
    EXPECT_FALSE(form->actions()->actShowHideToolBar->isChecked());
    form->actions()->actShowHideToolBar->trigger();
    EXPECT_TRUE(form->pnMenu->isVisible());
}

} // namespace

// A new user's first window: the file list with room for ten rows at the first-start size
// (a 1366 x 768 screen takes it whole), a hint painted in the empty list, and tool-bar
// icons whose hints name their commands.
TEST_F(FormMainTest, TheFirstWindowShowsTenRowsAndHowToFillTheList) {
    auto form = start();
    // Only the screen size of 1366 by 768 matters here; both strings are left empty.
    const ProgramSettings::Environment laptop{"", "", 1366, 768};
    // Loading a settings file that does not exist yet gives the first-start values for that
    // screen.
    const ProgramSettings first =
        ProgramSettings::load(IniFile(settingsFile()), ProgramSettings{}, laptop);
    EXPECT_EQ(QSize(first.Width, first.Height),
              QSize(ProgramSettings::FirstStartWidth, ProgramSettings::FirstStartHeight));
    // The window's bottom edge must fit within the 768-pixel screen height.
    EXPECT_LE(first.Top + first.Height, 768);
    form->resize(first.Width, first.Height);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    FileListView* list = form->lvFiles;
    const int rowHeight = list->verticalHeader()->defaultSectionSize();
    // Whole rows that fit: a viewport 300 pixels high with 30-pixel rows holds exactly 10.
    EXPECT_GE(list->viewport()->height() / rowHeight, 10);

    // The hint is painted in the empty list, and only there.
    const auto inkOf = [list] {
        const QImage image = list->viewport()->grab().toImage();
        const QRgb background = image.pixel(1, 1);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != background;
        return ink;
    };
    EXPECT_EQ(list->emptyHint(), "Add files or a folder, or drop them here");
    // More than 100 differing pixels means the hint text was painted.
    EXPECT_GT(inkOf(), 100);
    list->setEmptyHint({});
    EXPECT_EQ(inkOf(), 0);
    list->setEmptyHint("Add files or a folder, or drop them here");
    // Once the list holds a file, its ink must be the same with or without a hint set, so the hint
    // is not painted over rows.
    ASSERT_TRUE(form->fileList().AddToList(folder.write("a.wav", "")));
    // The row is drawn unselected during both grabs.
    form->fileList().setSelected(0, false);
    const int oneRow = inkOf();
    list->setEmptyHint({});
    EXPECT_EQ(inkOf(), oneRow);

    // Each icon's hint names its command.
    const std::pair<TButtonEx*, const char*> icons[] = {
        {form->pnMenu->btnAddFiles, "Add files to list..."},
        {form->pnMenu->btnRemoveSelected, "Remove selected files from list"},
        {form->pnMenu->btnLoadPreset, "Load LAME settings..."},
        {form->pnMenu->btnSavePreset, "Save LAME settings..."}};
    for (const auto& [button, command] : icons) {
        // The buttons show an icon only, with no text, so the tooltip is the only name they have.
        EXPECT_TRUE(button->text().isEmpty()) << command;
        EXPECT_EQ(button->toolTip(), command);
    }
}
