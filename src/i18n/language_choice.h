#pragma once

#include "i18n/ini_list.h"

#include <QLocale>
#include <string>
#include <vector>

// The rules that decide which language file is current: the first-run choice by the
// user's locale, matching Language menu captions with the language list, and the
// "LangFile" value of the program settings.
class LanguageChoice {
public:
    // The language file name the first run looks for: "German.ini" for German, and so on;
    // "English.ini" for English and for every language without a file name of its own.
    static std::string firstRunFileName(QLocale::Language language);
    // The language a language file is named after, the other way round ("German.ini" and
    // ".../lang/german.ini" give German); English for every other name.
    static QLocale::Language languageOfFile(const std::string& langFile);
    // The path of that file in the lang folder when it exists there, otherwise empty.
    static std::string firstRunFile(const std::string& langFolder, QLocale::Language language);

    // A menu caption as a language name: every "&" deleted, then trimmed.
    static std::string menuCaptionName(const std::string& caption);
    // The index of the first caption whose name equals langName (letter case aside), or -1.
    static int captionIndexOf(const std::vector<std::string>& captions,
                              const std::string& langName);
    // The item of the last checked caption that names a listed language, or nullptr.
    static const TIniListItem* currentItem(const TIniList* list,
                                           const std::vector<std::string>& checkedCaptions);

    // The file "LangFile" makes current at start: the value when it names an existing file,
    // otherwise empty (the caption source stays as it is).
    static std::string langFileToOpen(const std::string& langFileValue);
    // The value "LangFile" is saved with: the current item's file when there is an item and
    // its file exists, otherwise empty (the stored value is then kept).
    static std::string langFileToSave(const TIniListItem* currentItem);
};
