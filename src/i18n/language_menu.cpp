/*
 * Builds the Language menu from the INI files in the lang folder and keeps its checked entry and
 * the caption source in step. PrepareLangIniList has to run first: InitLang calls it, and
 * LangMenuClick and GetCurrentLangItem look items up in the list it creates, matching menu
 * captions by name. A click reopens the caption source and then runs the reload callback, when one
 * is set.
 */
#include "i18n/language_menu.h"

#include "i18n/lang_ini.h"
#include "i18n/language_choice.h"

#include <QAction>
#include <QMenu>
#include <filesystem>

namespace {

std::string captionOf(const QAction* action) {
    return action->text().toStdString();
}

bool isFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

LanguageMenu::LanguageMenu(LangIni& lang, QMenu* mnuLang, std::string langFolder, QObject* parent)
    : QObject(parent), m_lang(lang), m_menu(mnuLang), m_langFolder(std::move(langFolder)) {}

LanguageMenu::~LanguageMenu() = default;

void LanguageMenu::PrepareLangIniList() {
    // Replacing the unique_ptr destroys any list from an earlier call.
    m_list = std::make_unique<TIniList>("INFO", "LangName");
    m_list->LoadFromDir(m_langFolder, "ini");
    for (QAction* action : m_menu->actions()) {
        m_menu->removeAction(action);
        // deleteLater leaves the destruction to the event loop, so an action whose signal is still
        // being delivered is not destroyed under it.
        action->deleteLater();
    }
    for (const TIniListItem& item : m_list->items()) {
        // "&" would turn into an accelerator mark; "&&" shows it as it is.
        QAction* entry = m_menu->addAction(QString::fromStdString(item.Name).replace("&", "&&"));
        entry->setCheckable(true);
        // The lambda captures the action pointer; the action belongs to the menu and is removed on
        // the next rebuild.
        connect(entry, &QAction::triggered, this, [this, entry] { LangMenuClick(entry); });
    }
}

void LanguageMenu::InitLang(bool firstRun, QLocale::Language userLanguage,
                            const std::function<void()>& switchToSimple) {
    PrepareLangIniList();
    if (firstRun) {
        // Only on a first run; when the user's language has no file there, the caption source
        // stays as it was.
        const std::string file = LanguageChoice::firstRunFile(m_langFolder, userLanguage);
        if (!file.empty())
            m_lang.open(file);
        if (switchToSimple)
            switchToSimple();
    }
    // With no file open, no entry is checked.
    if (!m_lang.isOpen())
        return;
    std::vector<std::string> captions;
    for (const QAction* action : m_menu->actions())
        captions.push_back(captionOf(action));
    // The open file's [INFO] LangName picks the entry; the captions carry doubled "&", which
    // captionIndexOf strips before comparing.
    const int checked =
        LanguageChoice::captionIndexOf(captions, m_lang.read("INFO", "LangName", ""));
    if (checked >= 0)
        m_menu->actions().at(checked)->setChecked(true);
}

void LanguageMenu::LangMenuClick(QObject* sender) {
    auto* entry = qobject_cast<QAction*>(sender);
    if (!entry)
        return;
    // Entries are made exclusive by hand: every entry is cleared, then the clicked one is set.
    for (QAction* action : m_menu->actions())
        action->setChecked(false);
    entry->setChecked(true);
    const TIniListItem* item =
        m_list ? m_list->FindByName(LanguageChoice::menuCaptionName(captionOf(entry))) : nullptr;
    // A file deleted since the menu was built is not opened; its entry stays checked.
    if (!item || !isFile(item->FileName))
        return;
    m_lang.close();
    m_lang.open(item->FileName);
    // Without a callback, nothing runs after the file is opened.
    if (m_reload)
        m_reload();
}

const TIniListItem* LanguageMenu::GetCurrentLangItem() const {
    // Collects every checked caption; LangMenuClick leaves only one, but the whole list is passed
    // on and the last match decides.
    std::vector<std::string> checked;
    for (const QAction* action : m_menu->actions())
        if (action->isChecked())
            checked.push_back(captionOf(action));
    return LanguageChoice::currentItem(m_list.get(), checked);
}
