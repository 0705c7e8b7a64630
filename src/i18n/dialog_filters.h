#pragma once

#include <QStringList>
#include <string>

// The filters of the file dialogs that language files may replace: the "Add files" open
// dialog and the two list-file dialogs. Filters are stored in the form
// "Description|*.a;*.b|Description|*.c"; nameFilters turns them into the dialog's form.
class DialogFilters {
public:
    // The open dialog's filter before any language file was loaded.
    static const char* const DesignOpenDialogFilter;

    // The open dialog's filter from the OpenDialogFilter0 to OpenDialogFilter20 keys of
    // the current language file, gaps allowed; the built-in filter when it holds none.
    static std::string openDialogFilter();
    static std::string openFileListFilter();
    static std::string saveFileListFilter();
    // The default extension of a saved list file.
    static std::string fileListExtension();

    // "Description|*.a;*.b|..." as dialog name filters: "Description (*.a *.b)", ...
    static QStringList nameFilters(const std::string& filter);
};
