#pragma once

#include <QString>

class QWidget;

// The dialogs the main window opens: the Yes/No question before restoring defaults and
// the file and folder pickers. Tests replace it with answers of their own.
class MainDialogs {
public:
    virtual ~MainDialogs() = default;
    // A Yes/No question box titled "Brevlin 1.8"; true for Yes.
    virtual bool confirm(QWidget* owner, const QString& text);
    // A message box titled "Brevlin 1.8" with an OK button.
    virtual void inform(QWidget* owner, const QString& text);
    // mustExist false lets the user name a file that does not exist yet.
    virtual QString openFile(QWidget* owner, const QString& folder, const QString& filter,
                             bool mustExist);
    // Asks before replacing an existing file.
    virtual QString saveFile(QWidget* owner, const QString& folder, const QString& filter,
                             const QString& defaultSuffix);
    virtual QString existingFolder(QWidget* owner, const QString& title, const QString& folder);
};
