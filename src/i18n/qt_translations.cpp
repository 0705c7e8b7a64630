/*
 * Installs Qt's "qtbase" translation for the language a language file is named after, keeps at
 * most one installed, and removes it on destruction.
 */
#include "i18n/qt_translations.h"

#include "i18n/language_choice.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtTranslations::~QtTranslations() {
    removeTranslation();
}

void QtTranslations::follow(const std::string& langFile) {
    const QLocale::Language language = LanguageChoice::languageOfFile(langFile);
    // When the language is unchanged, nothing is removed or reloaded.
    if (language == m_language)
        return;
    removeTranslation();
    // "qtbase" holds the texts of the widgets and dialogs the program uses.
    if (language != QLocale::English &&
        m_translator.load(QLocale(language), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(&m_translator))
        m_language = language;
}

void QtTranslations::removeTranslation() {
    if (m_language != QLocale::English)
        QCoreApplication::removeTranslator(&m_translator);
    m_language = QLocale::English;
}
