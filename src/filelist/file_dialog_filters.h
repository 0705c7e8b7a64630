#pragma once

#include <string>

class IniFile;

// The filters of the "Add files" dialog and of the two list-file dialogs, in the
// "Description|*.a;*.b|..." form the language files use, with their built-in texts.
struct FileDialogFilters {
    std::string open;     // dlgOpen
    std::string openList; // dlgOpenFL
    std::string saveList; // dlgSaveFL
    std::string listExt;  // default extension of dlgSaveFL

    // The filters before any language file was read.
    static FileDialogFilters builtInFilters();
    // The filters from section MAIN of a language file: OpenDialogFilter0 to
    // OpenDialogFilter20 (gaps allowed), OpenDialogFL, SaveDialogFL and FLExt.
    static FileDialogFilters InitFilters(const IniFile& languageFile);
    // A filter in the form Qt's file dialogs take: "Description (*.a *.b);;...".
    static std::string toQtFilter(const std::string& filter);
};
