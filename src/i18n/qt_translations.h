#pragma once

#include <QLocale>
#include <QTranslator>
#include <string>

// Qt's own texts (the file dialogs and their buttons, the standard buttons of message
// boxes) in the language of the current language file, from the translations Qt ships
// (Debian's qt6-translations-l10n). English, and a language Qt has no translation for,
// keep Qt's built-in English.
class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Makes Qt's texts follow the language file at langFile ("" when none is open).
    void follow(const std::string& langFile);
    // The language whose translation is in use; English when none is.
    QLocale::Language language() const { return m_language; }

private:
    void removeTranslation();

    QTranslator m_translator;
    QLocale::Language m_language = QLocale::English;
};
