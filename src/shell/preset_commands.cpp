/*
 * Connects four main actions to handlers that reset, load or save whole sets of settings. The two
 * default commands go through a confirmation dialog, whose callback does the work. Load and save
 * go through file dialogs, whose callback receives the chosen path, empty when nothing was chosen.
 * m_presetsDialogFolder is shared by both file dialogs and follows the folder of the last preset
 * chosen.
 */
#include "shell/preset_commands.h"

#include "filelist/file_list_dialogs.h"
#include "i18n/lang_ini.h"
#include "settings/settings_binder.h"
#include "shell/browse_commands.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/main_dialogs.h"
#include "shell/main_file_commands.h"
#include "shell/main_window_settings.h"
#include "shell/options_page.h"
#include "tagging/tag_page.h"
#include "util/ini_file.h"
#include "util/regular_file.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

PresetCommands::PresetCommands(TFormMain& window, LangIni& lang)
    : QObject(&window), m_window(window), m_lang(lang),
      m_presetsDialogFolder(qs(window.paths().presetsFolder())) {
    MainActions& a = *m_window.actions();
    connect(a.actDefaultSettings, &QAction::triggered, this,
            &PresetCommands::actDefaultSettingsExecute);
    connect(a.actDefaultLAMESettings, &QAction::triggered, this,
            &PresetCommands::actDefaultLAMESettingsExecute);
    connect(a.actLoadPreset, &QAction::triggered, this, &PresetCommands::actLoadPresetExecute);
    connect(a.actSavePreset, &QAction::triggered, this, &PresetCommands::actSavePresetExecute);
}

void PresetCommands::actDefaultSettingsExecute() {
    // The reset itself runs from the dialog's callback, not here.
    m_window.dialogs().confirm(&m_window, qs(m_lang.text("OPTIONS", "actDefaultAppSettings_Query")),
                               [this] { restoreDefaultSettings(); });
}

void PresetCommands::restoreDefaultSettings() {
    TFormMain& w = m_window;
    const ProgramPaths& paths = w.paths();
    TagPage* tags = w.tagPage();
    // Starting from the current settings keeps what restoreDefaults does not touch: window
    // geometry, mode, output folder, name pattern, language and help file.
    ProgramSettings s = w.windowSettings().currentProgramSettings();
    s.restoreDefaults();
    // Kept as the window's stored values, so a later currentProgramSettings starts from the
    // defaults.
    w.windowSettings().keep(s);
    w.tsInOut->showOptions(s);
    w.chClose->setChecked(s.chClose);
    w.setLamePath(s.LameExe);
    // The path is shown as the window holds it after setLamePath, not as s.LameExe reads.
    w.tsOptions->showLamePath(w.lamePath());
    tags->ClearTagControls();
    // All three switches on, matching the TAG defaults that restoreDefaults sets.
    w.setTagSwitches(true, true, true);
    w.tsOptions->chShortcut_Desktop->setChecked(false);
    w.tsOptions->chShortcut_StartMenu->setChecked(false);
    // The browse dialogs and the list-file dialog start again from their initial folders; the list
    // dialog starts in the home folder.
    w.browseCommands().resetFolders();
    w.fileCommands().listDialogs().setStartFolder(QDir::homePath().toStdString());
    tags->InitComboBoxes(paths.genresFile(), paths.categoriesFile());
    // Cleared again after the combo boxes are refilled from the genre and category files.
    tags->ClearTagControls();
    m_presetsDialogFolder = qs(paths.presetsFolder());
    w.tsOptions->chProgressInNewWindow->setChecked(s.ProgressInNewWindow);
    w.tsOptions->cbParallelJobs->setCurrentIndex(s.ParallelJobs);
    // The LAME controls are set up again last, after every other control has its default.
    w.binder().InitControls();
}

void PresetCommands::actDefaultLAMESettingsExecute() {
    m_window.dialogs().confirm(&m_window,
                               qs(m_lang.text("OPTIONS", "actDefaultLAMESettings_Query")),
                               [this] { m_window.lameSettings().ResetToDefaults(); });
}

void PresetCommands::actLoadPresetExecute() {
    m_window.dialogs().openFile(&m_window, m_presetsDialogFolder, "INI Files (*.ini)", false,
                                [this](const QString& chosen) { loadPreset(chosen); });
}

void PresetCommands::loadPreset(const QString& chosen) {
    // An empty path means nothing was chosen; the dialog folder stays as it was.
    if (chosen.isEmpty())
        return;
    // The folder is remembered even when the file then turns out not to be loadable.
    m_presetsDialogFolder = QFileInfo(chosen).absolutePath();
    // A chosen file that is no ordinary settings file is reported in the error log (a
    // missing one loads as an empty file).
    const std::string path = chosen.toStdString();
    const RegularFile::Status status = RegularFile::read(path, IniFile::MaxFileSize).status;
    // Only these two statuses stop the load; every other status reaches LoadLameSettings.
    if (status == RegularFile::Status::NotRegular || status == RegularFile::Status::TooLarge) {
        m_window.reportFailure(RegularFile::problem(path, status, IniFile::MaxFileSize),
                               "LoadLameSettings");
        return;
    }
    m_window.lameSettings().LoadLameSettings(path);
}

void PresetCommands::actSavePresetExecute() {
    m_window.dialogs().saveFile(&m_window, m_presetsDialogFolder, "INI Files (*.ini)", "ini",
                                [this](const QString& chosen) {
                                    // Nothing chosen: neither the folder nor any file changes.
                                    if (chosen.isEmpty())
                                        return;
                                    m_presetsDialogFolder = QFileInfo(chosen).absolutePath();
                                    m_window.lameSettings().SaveLameSettings(chosen.toStdString());
                                });
}
