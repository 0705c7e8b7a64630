/*
 * Ties the Language menu to the main window's captions: after a switch the menu calls
 * reloadCaptions, which reapplies captions to the main window and then to whichever companion
 * windows exist. LoadStrings also points Qt's own translation at the current language file, redoes
 * the menu key texts and sets the file list's empty hint.
 */
#include "shell/language_commands.h"

#include "app/form_query.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "filelist/file_dialog_filters.h"
#include "filelist/file_list_dialogs.h"
#include "filelist/file_list_view.h"
#include "i18n/caption_applier.h"
#include "i18n/lang_ini.h"
#include "i18n/language_menu.h"
#include "shell/form_main.h"
#include "shell/main_actions.h"
#include "shell/main_file_commands.h"
#include "shell/options_page.h"
#include "shell/selection_count_hint.h"
#include "util/ini_file.h"

#include <QMenu>
#include <QMenuBar>

LanguageCommands::LanguageCommands(TFormMain& window, LangIni& lang)
    : m_window(window), m_lang(lang),
      m_menu(new LanguageMenu(m_lang, window.menuBar()->findChild<QMenu*>("mnuLang"),
                              window.paths().langFolder(), &window)) {
    m_menu->setReloadCaptions([this] { reloadCaptions(); });
}

LanguageCommands::~LanguageCommands() {
    m_qtTranslations.follow(std::string());
}

void LanguageCommands::LoadStrings() {
    TFormMain& w = m_window;
    // These three steps run even on a first run without a language file, before the early return
    // below; loading Qt's translation first lets showKeys name the keys in the new language.
    m_qtTranslations.follow(m_lang.path());
    w.actions()->showKeys();
    w.lvFiles->setEmptyHint(QString::fromStdString(m_lang.text("INPUT_OUTPUT", "EmptyListHint")));
    // Only a first run without a language file keeps the window's own texts; with a
    // settings file every caption shows at least its built-in default.
    if (!m_lang.isOpen() && !IniFile(w.paths().settingsFile()).exists())
        return;
    CaptionApplier::apply(m_lang, &w, CaptionWindow::Main);
    w.selectionHint().refresh();
    InitFilters();
    w.tsOptions->setLameHint(w.lamePath());
}

void LanguageCommands::InitLang() {
    const bool firstRun = !IniFile(m_window.paths().settingsFile()).exists();
    // The callback switches the window to simple mode whenever the menu calls it.
    m_menu->InitLang(firstRun, QLocale::system().language(),
                     [this] { m_window.actSetSimpleModeExecute(); });
}

void LanguageCommands::InitFilters() {
    m_window.fileCommands().listDialogs().setFilters(
        FileDialogFilters::InitFilters(IniFile(m_lang.path())));
}

void LanguageCommands::reloadCaptions() {
    LoadStrings();
    // Each companion window is reloaded only if it exists at this moment; a null pointer or no
    // TFormQuery child skips it.
    if (TFormProgress* progress = m_window.progressWindow())
        progress->LoadStrings();
    if (TFormErrors* errors = m_window.errorsWindow())
        errors->LoadStrings();
    if (auto* query = m_window.findChild<TFormQuery*>())
        query->LoadStrings();
}
