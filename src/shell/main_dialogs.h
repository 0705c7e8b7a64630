#pragma once

#include <QString>

#include <functional>

class QWidget;

// The dialogs the main window opens: the Yes/No question before restoring defaults and
// the file and folder pickers. Each opens without a loop of its own (modal to its window
// only) and hands its answer on when it closes, so a running conversion goes on in the
// application's event loop meanwhile. Tests replace it with answers of their own.
class MainDialogs {
public:
    // The chosen file or folder; empty when the dialog was cancelled.
    using Chosen = std::function<void(const QString& chosen)>;

    virtual ~MainDialogs() = default;
    // A Yes/No question box titled with the program's title; yes runs when the answer is Yes.
    virtual void confirm(QWidget* owner, const QString& text, std::function<void()> yes);
    // A message box titled with the program's title with an OK button.
    virtual void inform(QWidget* owner, const QString& text);
    // mustExist false lets the user name a file that does not exist yet.
    virtual void openFile(QWidget* owner, const QString& folder, const QString& filter,
                          bool mustExist, Chosen chosen);
    // Asks before replacing an existing file.
    virtual void saveFile(QWidget* owner, const QString& folder, const QString& filter,
                          const QString& defaultSuffix, Chosen chosen);
    virtual void existingFolder(QWidget* owner, const QString& title, const QString& folder,
                                Chosen chosen);
};
