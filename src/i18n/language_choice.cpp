/*
 * Maps between Qt languages and language file names, and between Language menu captions and the
 * language list, and decides which "LangFile" path is opened at start and which is saved. One
 * table of language and file-name pairs serves both directions: a language finds its file by a
 * forward scan, and a file finds its language through the first row holding that name. Menu
 * captions are reduced to plain names (no "&", trimmed) before they are compared with the list or
 * with a file's LangName. Every path returned either is a regular file at the time of the call or
 * is empty.
 */
#include "i18n/language_choice.h"

#include <QString>
#include <filesystem>
#include <utility>

namespace {

// The error_code overload reports a missing or unreadable path as false instead of throwing; an
// empty path is turned down before any file-system call.
bool isFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Trimmed and upper-cased, so " german" and "GERMAN" compare equal.
QString comparable(const std::string& text) {
    return QString::fromStdString(text).trimmed().toUpper();
}

// The languages that have a file name of their own. Norwegian, Chinese and the
// Serbo-Croatian languages each share one name, as they share one primary language; the
// first language of a shared name is the one the name stands for.
const std::pair<QLocale::Language, const char*> LanguageFiles[] = {
    {QLocale::Arabic, "Arabic.ini"},
    {QLocale::Bulgarian, "Bulgarian.ini"},
    {QLocale::Chinese, "Chinese.ini"},
    {QLocale::Czech, "Czech.ini"},
    {QLocale::Danish, "Danish.ini"},
    {QLocale::German, "German.ini"},
    {QLocale::Greek, "Greek.ini"},
    {QLocale::Spanish, "Spanish.ini"},
    {QLocale::Finnish, "Finnish.ini"},
    {QLocale::French, "French.ini"},
    {QLocale::Hebrew, "Hebrew.ini"},
    {QLocale::Hungarian, "Hungarian.ini"},
    {QLocale::Icelandic, "Icelandic.ini"},
    {QLocale::Italian, "Italian.ini"},
    {QLocale::Japanese, "Japanese.ini"},
    {QLocale::Korean, "Korean.ini"},
    {QLocale::Dutch, "Dutch.ini"},
    {QLocale::NorwegianBokmal, "Norwegian.ini"},
    {QLocale::NorwegianNynorsk, "Norwegian.ini"},
    {QLocale::Polish, "Polish.ini"},
    {QLocale::Portuguese, "Portuguese.ini"},
    {QLocale::Romanian, "Romanian.ini"},
    {QLocale::Russian, "Russian.ini"},
    {QLocale::Croatian, "Croatian.ini"},
    {QLocale::Serbian, "Croatian.ini"},
    {QLocale::Bosnian, "Croatian.ini"},
    {QLocale::Slovak, "Slovak.ini"},
    {QLocale::Albanian, "Albanian.ini"},
    {QLocale::Swedish, "Swedish.ini"},
    {QLocale::Thai, "Thai.ini"},
    {QLocale::Turkish, "Turkish.ini"},
    {QLocale::Ukrainian, "Ukrainian.ini"},
    {QLocale::Belarusian, "Belarusian.ini"},
    {QLocale::Slovenian, "Slovenian.ini"},
    {QLocale::Estonian, "Estonian.ini"},
    {QLocale::Latvian, "Latvian.ini"},
    {QLocale::Lithuanian, "Lithuanian.ini"},
    {QLocale::Vietnamese, "Vietnamese.ini"},
};

} // namespace

std::string LanguageChoice::firstRunFileName(QLocale::Language language) {
    // The scan stops at the first matching row; a language with no row, English among them, falls
    // through to "English.ini".
    for (const auto& [named, file] : LanguageFiles)
        if (named == language)
            return file;
    return "English.ini";
}

QLocale::Language LanguageChoice::languageOfFile(const std::string& langFile) {
    // Only the last path component counts, and case is ignored: "/x/lang/NORWEGIAN.ini" meets the
    // NorwegianBokmal row first, "Croatian.ini" gives Croatian, and "English.ini" or "" fall
    // through to English.
    const QString name =
        QString::fromStdString(std::filesystem::path(langFile).filename().string());
    for (const auto& [language, file] : LanguageFiles)
        if (name.compare(QLatin1String(file), Qt::CaseInsensitive) == 0)
            return language;
    return QLocale::English;
}

std::string LanguageChoice::firstRunFile(const std::string& langFolder,
                                         QLocale::Language language) {
    // Joined with a forward slash: for "lang" and Czech the candidate is "lang/Czech.ini", which
    // is returned only if it is a regular file.
    const std::string path = langFolder + "/" + firstRunFileName(language);
    return isFile(path) ? path : std::string();
}

std::string LanguageChoice::menuCaptionName(const std::string& caption) {
    QString name = QString::fromStdString(caption);
    // Example: " &German " becomes "German".
    name.remove(QLatin1Char('&'));
    return name.trimmed().toStdString();
}

int LanguageChoice::captionIndexOf(const std::vector<std::string>& captions,
                                   const std::string& langName) {
    const QString wanted = comparable(langName);
    // An empty or blank name matches nothing, so a file without LangName leaves no entry checked
    // instead of matching a blank caption.
    if (wanted.isEmpty())
        return -1;
    for (std::size_t i = 0; i < captions.size(); ++i)
        if (comparable(menuCaptionName(captions[i])) == wanted)
            return static_cast<int>(i);
    return -1;
}

const TIniListItem* LanguageChoice::currentItem(const TIniList* list,
                                                const std::vector<std::string>& checkedCaptions) {
    if (!list)
        return nullptr;
    const TIniListItem* item = nullptr;
    // Each checked caption overwrites item, so the result is the lookup of the last one in the
    // vector; with no checked caption it stays nullptr.
    for (const std::string& caption : checkedCaptions)
        item = list->FindByName(menuCaptionName(caption));
    return item;
}

std::string LanguageChoice::langFileToOpen(const std::string& langFileValue) {
    // An empty value or one naming no existing file gives empty, so the caller opens nothing.
    return isFile(langFileValue) ? langFileValue : std::string();
}

std::string LanguageChoice::langFileToSave(const TIniListItem* currentItem) {
    // A null item and an item whose file has gone both give empty.
    return currentItem && isFile(currentItem->FileName) ? currentItem->FileName : std::string();
}
