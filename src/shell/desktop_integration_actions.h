#pragma once

#include <QObject>
#include <functional>
#include <string>

class DesktopIntegration;
class ErrorSink;
class QCheckBox;

// What the "Options" page's desktop commands and shortcut check boxes call.
class DesktopIntegrationActions : public QObject {
    Q_OBJECT
public:
    // verbText gives the "Open with" text of the current language at the moment of use;
    // showErrors shows the error-log window after a failed removal was logged.
    DesktopIntegrationActions(const DesktopIntegration& integration, ErrorSink& errors,
                              std::function<void()> showErrors,
                              std::function<std::string()> verbText, QObject* parent = nullptr);

    // Raises DesktopEntryError when the entry cannot be written.
    void actSetAssocExecute() const;
    // Failures are logged and the error log shown; the result says whether it worked.
    bool actUnAssocExecute() const;
    // Removes the "Open with" entry and, when that worked, raises endProgramAtOnce.
    // Returns whether it did.
    bool actDeleteRegKeysExecute() const;

    // Keeps a shortcut check box and its file together: the box starts with the file's
    // presence, and each change of the box (also one made by the program) creates or
    // removes the shortcut. folderName is "Desktop" or "Start Menu".
    void bindShortcutBox(QCheckBox* box, const std::string& folderName) const;

signals:
    // The owner ends the program without its close sequence (no settings are saved, the
    // error log is not appended to its file).
    void endProgramAtOnce() const;

private:
    const DesktopIntegration& m_integration;
    ErrorSink& m_errors;
    std::function<void()> m_showErrors;
    std::function<std::string()> m_verbText;
};
