/*
 * Runs the full main window TFormMain in a temporary install, with its progress, error and query
 * companions, and switches languages through its Language menu. After each switch caption_probe
 * compares every window's captions with the markers of a marker language file or with the built-in
 * defaults of a keyless one. Further cases check that combo boxes keep their item, that filter
 * numbering may skip, that LangFile is saved and restored, that Qt's own texts and menu shortcuts
 * follow the language, and that tool bar hints stay distinct. The last cases render each page to
 * PNG and check that no caption is cut off. start() rebuilds the windows, so a test can restart
 * with other settings.
 */
#include "app/form_query.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "filelist/file_list_dialogs.h"
#include "i18n/caption_applier.h"
#include "i18n/caption_table.h"
#include "i18n/lang_ini.h"
#include "i18n/language_menu.h"
#include "shell/about_page.h"
#include "shell/form_main.h"
#include "shell/language_commands.h"
#include "shell/main_actions.h"
#include "shell/main_tool_bar.h"
#include "shell/main_window_settings.h"
#include "util/ini_file.h"
#include "util/program_paths.h"

#include "caption_probe.h"
#include "temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

using caption_probe::wrongCaptions;

// Both come from the build as preprocessor definitions: the first holds the shipped language
// files, the second receives the screenshots.
const std::string LangSource = BREVLIN_LANG_SOURCE_DIR;
const std::string RenderFolder = BREVLIN_RENDER_DIR;

// Ends each line with a newline so a failing EXPECT_EQ against "" prints each wrong caption on its
// own line.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The four windows of a program installed in a temporary folder, with the shipped
// languages and two test languages in its lang folder: "Marker" gives every key of the
// caption table its own marker, "Bare" holds no caption key at all.
class MainCaptionsTest : public ::testing::Test {
protected:
    // Mode=S without LangFile: a settings file exists, so it is no first run, and nothing is
    // checked in the Language menu until a test chooses.
    void SetUp() override { start("[MAIN]\nMode=S\n"); }

    // Creates the four windows as the program does, with the given settings file; a
    // settings file keeps the user's locale from choosing the language (no first run).
    void start(const std::string& settings) {
        // The query window is released before the main window it was built with.
        m_query.reset();
        m_main.reset();
        // Closes the language file of the previous window so the new one starts only from the
        // settings given here.
        m_lang.close();
        std::filesystem::create_directories(m_folder.file("lang"));
        // overwrite_existing lets start() run a second time in one test; without it copy_file
        // throws when the target already exists.
        for (const char* file : {"English.ini", "German.ini", "French.ini"})
            std::filesystem::copy_file(LangSource + "/" + file, m_folder.file("lang/") + file,
                                       std::filesystem::copy_options::overwrite_existing);
        m_folder.write("lang/Marker.ini", caption_probe::markerLanguageFile());
        m_folder.write("lang/Bare.ini", "[INFO]\nLangName=Bare\n");
        m_folder.write("brevlin.ini", settings);
        m_main = std::make_unique<TFormMain>(m_paths, m_lang);
        m_main->start();
        // The progress and error windows are fixture members that outlive every main window, so
        // each start() attaches them again.
        m_main->setCompanionWindows(&m_progress, &m_errors);
        m_query = std::make_unique<TFormQuery>(m_lang, m_main.get());
    }

    // Triggers the entry whose caption equals the given name, as a user click would; a missing
    // name fails the test.
    void choose(const QString& language) {
        for (QAction* entry : languageMenu()->actions())
            if (entry->text() == language)
                return entry->trigger();
        FAIL() << "no language " << language.toStdString();
    }
    // The Language menu is found by its object name "mnuLang" under the menu bar.
    QMenu* languageMenu() const { return m_main->menuBar()->findChild<QMenu*>("mnuLang"); }
    QStringList checkedLanguages() const {
        QStringList checked;
        for (QAction* entry : languageMenu()->actions())
            if (entry->isChecked())
                checked << entry->text();
        return checked;
    }
    // With markers true every caption must show its "<SECTION.Key>" marker; with false it must
    // show the built-in default. The results of all four windows are gathered into one list.
    std::vector<std::string> wrongInAllWindows(bool markers) {
        std::vector<std::string> wrong = wrongCaptions(m_main.get(), CaptionWindow::Main, markers);
        for (const auto& [form, window] :
             {std::pair<QWidget*, CaptionWindow>{&m_progress, CaptionWindow::Progress},
              {&m_errors, CaptionWindow::Errors},
              {m_query.get(), CaptionWindow::Query}}) {
            const auto more = wrongCaptions(form, window, markers);
            wrong.insert(wrong.end(), more.begin(), more.end());
        }
        return wrong;
    }
    // The list dialogs are made when first used.
    QFileDialog* dialog(const std::string& name) const {
        auto* dialogs = m_main->findChild<FileListDialogs*>();
        // Any name but the first two yields the save dialog.
        return name == "dlgOpen"     ? dialogs->dlgOpen()
               : name == "dlgOpenFL" ? dialogs->dlgOpenFL()
                                     : dialogs->dlgSaveFL();
    }
    std::string savedLangFile() const {
        // Reads the file on disk, so it reflects only what SaveInfoToIni last wrote, not the
        // in-memory choice.
        return IniFile(m_paths.settingsFile()).readString("MAIN", "LangFile", "");
    }

    TempFolder m_folder;
    // Declared before m_lang, m_progress and m_errors, which are built from it and from m_lang.
    ProgramPaths m_paths{m_folder.file("brevlin"), m_folder.file("cfg")};
    LangIni m_lang;
    TFormProgress m_progress{m_lang, m_folder.file("last_operation.txt")};
    TFormErrors m_errors{m_paths, m_lang};
    std::unique_ptr<TFormMain> m_main;
    std::unique_ptr<TFormQuery> m_query;
};

TEST_F(MainCaptionsTest, EveryKeyArrivesInEveryWindowAndTheDefaultsReturn) {
    // Every key of the main window's caption table finds a widget to write to.
    EXPECT_EQ(joined(CaptionApplier::missingTargets(m_main.get(), CaptionWindow::Main)), "");
    EXPECT_EQ(checkedLanguages(), QStringList());

    choose("Marker");
    EXPECT_EQ(checkedLanguages(), QStringList{"Marker"});
    EXPECT_EQ(joined(wrongInAllWindows(true)), "");
    // The mode switch takes the other mode's caption in both modes.
    m_main->actions()->actSwitchMode->trigger();
    EXPECT_EQ(joined(wrongCaptions(m_main.get(), CaptionWindow::Main, true)), "");
    m_main->actions()->actSwitchMode->trigger();
    // The open dialog's filters and the list dialog's suffix come from the language file too, as
    // the markers show.
    EXPECT_TRUE(dialog("dlgOpen")->nameFilters().join(";").contains("<MAIN.OpenDialogFilter0>"));
    EXPECT_EQ(dialog("dlgSaveFL")->defaultSuffix(), "<MAIN.FLExt>");

    // A language without the keys shows the built-in texts, not the markers.
    choose("Bare");
    EXPECT_EQ(joined(wrongInAllWindows(false)), "");
    // The built-in filter list, used when the language has no OpenDialogFilter keys.
    EXPECT_EQ(dialog("dlgOpen")->nameFilters(),
              QStringList{"All supported files (WAV, MP3, MP2, MP1, ...) "
                          "(*.wav *.pcm *.aif *.aiff *.raw *.mp3 *.mp2 *.mp1 *.flac *.ogg *.opus "
                          "*.m4a *.m4b *.aac *.wma *.wv)"});
    EXPECT_EQ(dialog("dlgSaveFL")->defaultSuffix(), "lst");
}

TEST_F(MainCaptionsTest, WithASettingsFileButNoLanguageFileEveryWindowShowsTheDefaults) {
    // Runs twice: once with an empty LangFile, once with a path to a file that does not exist.
    for (const std::string& langFile : {std::string(), m_folder.file("lang/Gone.ini")}) {
        start("[MAIN]\nMode=S\nLangFile=" + langFile + "\n");
        EXPECT_EQ(checkedLanguages(), QStringList());
        EXPECT_EQ(joined(wrongInAllWindows(false)), "") << langFile;
        // Spot checks of defaults beyond the caption table: a radio button, an action and a window
        // title.
        EXPECT_EQ(m_main->findChild<QRadioButton*>("rbUseBelow")->text(), "Use below :");
        EXPECT_EQ(m_main->actions()->actSetAssoc->text(), "Add \"Open with ...\" to context menu");
        EXPECT_EQ(m_errors.windowTitle(), "Errors");
        // The Expert tabs, shown in the other mode.
        m_main->actions()->actSwitchMode->trigger();
        EXPECT_EQ(joined(wrongCaptions(m_main.get(), CaptionWindow::Main, false)), "") << langFile;
    }
}

TEST_F(MainCaptionsTest, CombosKeepTheirItemAcrossASwitch) {
    auto* presets = m_main->findChild<QComboBox*>("cbPresets");
    // Index 1 is set before the switch; after re-filling the items the same index must be selected
    // again, now in German.
    presets->setCurrentIndex(1);
    choose("Deutsch");
    EXPECT_EQ(presets->currentIndex(), 1);
    EXPECT_EQ(presets->currentText(), "Standard (~192 kbps)");
    auto* priority = m_main->findChild<QComboBox*>("cbPriority");
    priority->setCurrentIndex(3);
    choose("Français");
    EXPECT_EQ(presets->currentIndex(), 1);
    EXPECT_EQ(priority->currentIndex(), 3);
    // The priority combo's text after the switch is the French one at the same index.
    EXPECT_EQ(priority->currentText(), "3 - Haute");
    EXPECT_EQ(m_main->findChild<QLabel*>("lblCommandLine")->text(), " Ligne de commande :");
}

TEST_F(MainCaptionsTest, OpenDialogFilterNumberingMayHaveGaps) {
    // Keys numbered 0, 7 and 20, written out of order: the filters come in numeric order, a gap
    // does not end the list, the part before "|" becomes the name and ";" between patterns becomes
    // a space, e.g. "Middle|*.mp3;*.mp2" gives "Middle (*.mp3 *.mp2)".
    m_folder.write("lang/Gaps.ini", "[INFO]\nLangName=Gaps\n[MAIN]\n"
                                    "OpenDialogFilter20=Last|*.mp1\n"
                                    "OpenDialogFilter0=First|*.wav\n"
                                    "OpenDialogFilter7=Middle|*.mp3;*.mp2\n");
    // Gaps.ini was written after start() built the menu, so the list is read again before choosing
    // it.
    m_main->languageCommands().menu().PrepareLangIniList();
    choose("Gaps");
    EXPECT_EQ(dialog("dlgOpen")->nameFilters(),
              (QStringList{"First (*.wav)", "Middle (*.mp3 *.mp2)", "Last (*.mp1)"}));
}

TEST_F(MainCaptionsTest, StartsInTheSavedLanguageAndKeepsItWhenTheChosenFileIsGone) {
    const std::string german = m_folder.file("lang/German.ini");
    start("[MAIN]\nMode=S\nLangFile=" + german + "\n");
    EXPECT_EQ(checkedLanguages(), QStringList{"Deutsch"});
    EXPECT_EQ(m_main->actions()->actExit->text(), "Beenden");
    // The saved language reaches the companion windows too, not only the main window.
    EXPECT_EQ(m_progress.actAbort->text(), "Abbrechen");

    choose("Français");
    EXPECT_EQ(m_main->actions()->actExit->text(), "Quitter");
    m_main->windowSettings().SaveInfoToIni();
    // Saving writes the path of the chosen file.
    EXPECT_EQ(savedLangFile(), m_folder.file("lang/French.ini"));

    // A chosen language whose file is gone at close leaves the stored value alone.
    start("[MAIN]\nMode=S\nLangFile=" + german + "\n");
    choose("Français");
    std::filesystem::remove(m_folder.file("lang/French.ini"));
    m_main->windowSettings().SaveInfoToIni();
    EXPECT_EQ(savedLangFile(), german);
}

// Qt's own texts, the file dialogs' buttons among them, speak the chosen language, from
// the start and after every switch; the About page's texts come from the language file.
TEST_F(MainCaptionsTest, QtOwnTextsAndTheAboutPageFollowTheChosenLanguage) {
    // The German start shows that Qt's texts are set from the start, not only after a switch.
    start("[MAIN]\nMode=S\nLangFile=" + m_folder.file("lang/German.ini") + "\n");
    const auto cancelText = [this] {
        return dialog("dlgOpen")
            ->findChild<QDialogButtonBox*>()
            ->button(QDialogButtonBox::Cancel)
            ->text();
    };
    EXPECT_EQ(cancelText(), "Abbrechen");
    EXPECT_EQ(m_main->tsAbout->lblUses->text(), "Dieses Programm verwendet:");
    EXPECT_EQ(m_main->tsAbout->lblReleaseDate->text(), "15. Dezember 2026");
    for (const auto& [language, cancel, uses] :
         {std::tuple<QString, QString, QString>{"Français", "Annuler", "Ce programme utilise :"},
          {"English", "Cancel", "This program uses:"}}) {
        choose(language);
        // Polled with QTest::qWaitFor, which keeps processing events until the Cancel text matches
        // or the wait times out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cancelText() == cancel; }))
            << cancelText().toStdString();
        EXPECT_EQ(m_main->tsAbout->lblUses->text(), uses);
    }
}

TEST_F(MainCaptionsTest, OutsideLanguageFileChecksTheListedNamesakeAndSavesThatFile) {
    // LangName "DEUTSCH" matches the listed "Deutsch" regardless of case.
    const std::string outside =
        m_folder.write("Mine.ini", "[INFO]\nLangName=DEUTSCH\n[MAIN]\nactExit=Schluss\n");
    start("[MAIN]\nMode=S\nLangFile=" + outside + "\n");
    EXPECT_EQ(m_main->actions()->actExit->text(), "Schluss");
    EXPECT_EQ(checkedLanguages(), QStringList{"Deutsch"});
    m_main->windowSettings().SaveInfoToIni();
    // The saved path names the listed German.ini, not the outside file that was opened.
    EXPECT_EQ(savedLangFile(), m_folder.file("lang/German.ini"));
}

// Renders every page of the main window in each shipped language to
// "<render folder>/main-<language>-<page>.png" and checks that every caption fits.
TEST_F(MainCaptionsTest, ShippedLanguagesFitEveryPage) {
    // The smallest size the window allows, which is also where a first run may start.
    m_main->resize(474, 520);
    m_main->show();
    // "pc" holds the main pages; "pcLame" holds the Expert page's sub-tabs, each of which is
    // rendered on its own.
    auto* pc = m_main->findChild<QTabWidget*>("pc");
    auto* pcLame = m_main->findChild<QTabWidget*>("pcLame");
    std::filesystem::create_directories(RenderFolder);
    for (const QString language : {"English", "Deutsch", "Français"}) {
        choose(language);
        std::vector<std::pair<std::string, QWidget*>> pages;
        for (int i = 0; i < pc->count(); ++i)
            pages.emplace_back(pc->widget(i)->objectName().toStdString(), pc->widget(i));
        for (const auto& [name, page] : pages) {
            const bool expert = name == "tsExpert";
            // Only the Simple and Expert pages need a mode switch; every other page is shot in
            // whatever mode is current.
            if (name == "tsSimple" || expert) {
                if (CaptionApplier::expertModeShown(m_main.get()) != expert)
                    m_main->actions()->actSwitchMode->trigger();
            }
            // The Expert page loops over every sub-tab of pcLame; every other page is shot once.
            for (int sub = 0; sub < (expert ? pcLame->count() : 1); ++sub) {
                pc->setCurrentWidget(page);
                if (expert)
                    pcLame->setCurrentIndex(sub);
                // Lets layout and painting finish so the grab and the fit check see the new
                // captions.
                QApplication::processEvents();
                // For example "main-Deutsch-tsExpert-2" for the third Expert sub-tab in German.
                const std::string shot = "main-" + language.toStdString() + "-" + name +
                                         (expert ? "-" + std::to_string(sub) : "");
                m_main->grab().save(QString::fromStdString(RenderFolder + "/" + shot + ".png"));
                EXPECT_EQ(joined(caption_probe::cutOffCaptions(m_main.get())), "") << shot;
            }
        }
    }
}

// Every key a menu shows reads in one form in each language: the items that show another
// command's key render it as Qt renders the shortcuts of the others ("Strg+Umschalt+O"
// beside "Strg+A" in German, never "Ctrl+Shift+O").
TEST_F(MainCaptionsTest, MenuKeysReadInOneFormPerLanguage) {
    // Qt speaks German only if its German translation is installed; the "Strg" check below depends
    // on this.
    const bool germanQt =
        QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm");
    for (const QString language : {"English", "Deutsch", "Français"}) {
        SCOPED_TRACE(language.toStdString());
        choose(language);
        // The control word in Qt's native text, e.g. "Ctrl" from "Ctrl+A".
        const QString control = QKeySequence(Qt::CTRL | Qt::Key_A)
                                    .toString(QKeySequence::NativeText)
                                    .section('+', 0, 0);
        if (language == "English") {
            EXPECT_EQ(control, "Ctrl");
        }
        if (language == "Deutsch" && germanQt) {
            EXPECT_EQ(control, "Strg");
        }
        std::set<QString> controlWords;
        QStringList shown;
        for (QMenu* menu : m_main->findChildren<QMenu*>()) {
            for (QAction* item : menu->actions()) {
                // An item without a shortcut shows its keys after a tab in its caption, e.g.
                // "...\tCtrl+Shift+O" gives "Ctrl+Shift+O"; an item with one gives Qt's native
                // text.
                const QString keys = item->shortcut().isEmpty()
                                         ? item->text().section('\t', 1)
                                         : item->shortcut().toString(QKeySequence::NativeText);
                // Only key combinations containing '+' count; a bare key has no control word.
                if (keys.contains('+')) {
                    controlWords.insert(keys.section('+', 0, 0));
                    shown << keys;
                }
            }
        }
        // Across all menus exactly one control word may appear, the one Qt uses for Ctrl+A in this
        // language.
        EXPECT_EQ(controlWords, std::set<QString>{control}) << shown.join(", ").toStdString();
        const QString loadList =
            m_main->findChild<QAction*>("mnuLoadFileList")->text().section('\t', 1);
        EXPECT_EQ(
            loadList,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O).toString(QKeySequence::NativeText));
    }
}

// The tool bar's icons carry no caption; in every language each one's hint is the name of
// the command it runs.
TEST_F(MainCaptionsTest, ToolBarIconHintsNameTheirCommandsInEveryLanguage) {
    for (const QString language : {"English", "Deutsch", "Français"}) {
        SCOPED_TRACE(language.toStdString());
        choose(language);
        MainToolBar& bar = *m_main->pnMenu;
        QStringList hints;
        for (TButtonEx* icon :
             {bar.btnAddFiles, bar.btnRemoveSelected, bar.btnLoadPreset, bar.btnSavePreset}) {
            EXPECT_TRUE(icon->text().isEmpty()) << icon->objectName().toStdString();
            // The hint is the action's caption without the shortcut part that follows a tab.
            EXPECT_EQ(icon->toolTip(), icon->action()->text().section('\t', 0, 0))
                << icon->objectName().toStdString();
            hints << icon->toolTip();
        }
        // removeDuplicates returns the number it removed, so zero means the four hints differ.
        EXPECT_EQ(hints.removeDuplicates(), 0) << hints.join(", ").toStdString();
    }
}

} // namespace
