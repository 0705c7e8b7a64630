/*
 * Moves the program settings between the settings file and the main window's controls.
 * LoadInfoFromIni reads the file, using the state the controls show now as the fallback for every
 * missing key. applyProgramSettings then pushes the result into the controls and keeps the values
 * no control shows. currentProgramSettings goes the other way: it starts from those kept values
 * and overlays what the controls show, and SaveInfoToIni writes that unless the file must be kept.
 * m_langFile carries the language file from load to save.
 */
#include "shell/main_window_settings.h"

#include "engine/form_errors.h"
#include "i18n/lang_ini.h"
#include "i18n/language_choice.h"
#include "i18n/language_menu.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/language_commands.h"
#include "shell/options_page.h"
#include "tagging/tag_page.h"
#include "util/byte_text.h"
#include "util/ini_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>

// Until a load replaces it, the help file is Bvn.chm in the program's help folder, both here and
// in the kept settings.
MainWindowSettings::MainWindowSettings(TFormMain& window, LangIni& lang)
    : m_window(window), m_lang(lang), m_helpFile(window.paths().helpFolder() + "/Bvn.chm") {
    m_settings.HelpFile = m_helpFile;
}

std::string MainWindowSettings::desktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

ProgramSettings MainWindowSettings::currentProgramSettings() const {
    const TFormMain& w = m_window;
    // Starting from the kept copy carries the values without a control into the result unchanged,
    // so a save writes back what the load read.
    ProgramSettings s = m_settings;
    // The checked language's file, or the stored value when there is none to write.
    const std::string checked =
        LanguageChoice::langFileToSave(w.languageCommands().menu().GetCurrentLangItem());
    s.LangFile = checked.empty() ? m_langFile : checked;
    s.ExpertMode = w.isExpertMode();
    s.Maximized = w.isMaximized();
    s.Left = w.x();
    s.Top = w.y();
    s.Width = w.width();
    s.Height = w.height();
    w.tsInOut->takeOptions(s);
    s.OutDir = ByteText::toBytes(w.tsInOut->edOutDir->text());
    s.chClose = w.chClose->isChecked();
    const TagPage* tags = w.tagPage();
    s.TAG_AutoNumbering = tags->chAutoNumbering->isChecked();
    s.TAG_AddEncoderInfo = tags->chAddEncoderInfo->isChecked();
    s.TAG_Save = tags->chAddId3Tag->isChecked();
    s.TAG_FromSource = tags->chTagFromSource->isChecked();
    s.HelpFile = m_helpFile;
    s.LameExe = w.lamePath();
    s.ProgressInNewWindow = w.tsOptions->chProgressInNewWindow->isChecked();
    s.ParallelJobs = w.tsOptions->cbParallelJobs->currentIndex();
    return s;
}

void MainWindowSettings::LoadInfoFromIni() {
    const ProgramPaths& paths = m_window.paths();
    // The screen's available area is what ProgramSettings::load uses to bring the stored position
    // and size back onto the screen.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const ProgramSettings::Environment environment{paths.helpFolder(), desktopFolder(),
                                                   screen.width(), screen.height()};
    const IniFile ini(paths.settingsFile());
    applyProgramSettings(ProgramSettings::load(ini, currentProgramSettings(), environment));
    // An empty LangFile leaves the language that is already open in place.
    if (!m_langFile.empty()) {
        m_lang.close();
        m_lang.open(m_langFile);
    }
    // The last run's LAME settings carry their own mode, which wins.
    if (ProgramSettings::isExistingFile(paths.lastSettingsFile()))
        m_window.lameSettings().LoadLameSettings(paths.lastSettingsFile());
}

void MainWindowSettings::applyProgramSettings(const ProgramSettings& s) {
    TFormMain& w = m_window;
    m_settings = s;
    m_langFile = s.LangFile;
    // The mode is switched through the window's own commands, so the controls change exactly as
    // when the user picks the mode.
    if (s.ExpertMode)
        w.actSetExpertModeExecute();
    else
        w.actSetSimpleModeExecute();
    // The state only: in a batch run the window is never shown.
    if (s.Maximized) {
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
    } else {
        w.resize(s.Width, s.Height);
        w.move(s.Left, s.Top);
    }
    w.tsInOut->showOptions(s);
    w.tsInOut->setOutputFolder(s.OutDir);
    w.chClose->setChecked(s.chClose);
    w.setTagSwitches(s.TAG_AutoNumbering, s.TAG_AddEncoderInfo, s.TAG_Save);
    w.tagPage()->chTagFromSource->setChecked(s.TAG_FromSource);
    m_helpFile = s.HelpFile;
    w.setLamePath(s.LameExe);
    // The path in use, also when it is the bare name that PATH resolves.
    w.tsOptions->showLamePath(w.lamePath());
    w.tsOptions->chProgressInNewWindow->setChecked(s.ProgressInNewWindow);
    w.tsOptions->cbParallelJobs->setCurrentIndex(s.ParallelJobs);
}

void MainWindowSettings::SaveInfoToIni() {
    IniFile ini(m_window.paths().settingsFile());
    // A read-only or unreadable file stays as it is, byte for byte; the log says why.
    const std::string reason = ProgramSettings::reasonToKeep(ini);
    if (!reason.empty()) {
        // Without an error window the reason goes nowhere, and the file is still left untouched.
        if (TFormErrors* errors = m_window.errorsWindow())
            errors->AddError(reason, "Main", "SaveInfoToIni");
        return;
    }
    currentProgramSettings().save(ini);
}
