#pragma once

#include "i18n/ini_list.h"

#include <QLocale>
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class LangIni;
class QAction;
class QMenu;

// The Language menu and the list of language files behind it: builds both from the lang
// folder, chooses the language at start and switches it when an entry is clicked, opening
// the chosen file in the program's caption source. The main window owns it and forwards
// its methods of the same names here.
class LanguageMenu : public QObject {
    Q_OBJECT
public:
    LanguageMenu(LangIni& lang, QMenu* mnuLang, std::string langFolder, QObject* parent = nullptr);
    ~LanguageMenu() override;

    // Rebuilds the language list from the lang folder and the menu from the list; no entry
    // is checked.
    void PrepareLangIniList();
    // At start, after the program settings are read: on the first run (no settings file)
    // opens the language file for the user's language when there is one and calls
    // switchToSimple; then checks the entry of the open language file, if any.
    void InitLang(bool firstRun, QLocale::Language userLanguage,
                  const std::function<void()>& switchToSimple);
    // The click handler of every entry: makes the clicked language current and reloads
    // the captions of all windows.
    void LangMenuClick(QObject* sender);
    // The list item of the checked entry, or nullptr.
    const TIniListItem* GetCurrentLangItem() const;

    const TIniList* list() const { return m_list.get(); }
    QMenu* menu() const { return m_menu; }
    // Reloads the captions of the four windows, in the order main, progress, error log,
    // query; run after a language switch.
    void setReloadCaptions(std::function<void()> reload) { m_reload = std::move(reload); }

private:
    LangIni& m_lang;
    QMenu* m_menu;
    std::string m_langFolder;
    std::unique_ptr<TIniList> m_list;
    std::function<void()> m_reload;
};
