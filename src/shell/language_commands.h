#pragma once

#include "i18n/qt_translations.h"

class LangIni;
class LanguageMenu;
class TFormMain;

// The main window's languages: the Language menu, the captions of the current language
// in the window and its companion windows, the file dialogs' filters and Qt's own texts.
class LanguageCommands {
public:
    LanguageCommands(TFormMain& window, LangIni& lang);
    // Dropping Qt's translation tells every window of the language change: the main
    // window's owner ends this while the window is still whole.
    ~LanguageCommands();
    LanguageCommands(const LanguageCommands&) = delete;
    LanguageCommands& operator=(const LanguageCommands&) = delete;

    // Captions of the current language. Without a language file the built-in defaults
    // are shown, except on the first run (no settings file), which keeps the window's
    // own texts.
    void LoadStrings();
    // Chooses the language at start: the first run follows the user's locale.
    void InitLang();
    // The file dialogs' filters from the current language file.
    void InitFilters();
    // After a language switch: main window, progress window, error log, query dialog.
    void reloadCaptions();
    LanguageMenu& menu() { return *m_menu; }
    const LanguageMenu& menu() const { return *m_menu; }

private:
    TFormMain& m_window;
    LangIni& m_lang;
    LanguageMenu* m_menu;
    // Qt's own dialogs speak the language of the captions.
    QtTranslations m_qtTranslations;
};
