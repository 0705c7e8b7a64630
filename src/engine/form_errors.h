#pragma once

#include "controls/button_ex.h"
#include "engine/error_log.h"

#include <QDialog>

class QAction;
class QFileDialog;
class QPlainTextEdit;
class QWidget;
class LangIni;
class ProgramPaths;

// The error-log window: failures of conversions and unexpected exceptions. It shows the
// lines of its ErrorLog and offers to save, clear or end the program at once (which its
// owner does: the window only asks).
class TFormErrors : public QDialog {
    Q_OBJECT
public:
    TFormErrors(const ProgramPaths& paths, const LangIni& lang, QWidget* parent = nullptr);

    ErrorLog& errorLog() { return m_log; }
    void AddError(const std::string& message, const std::string& module,
                  const std::string& function);
    void ClearErrors();
    void ShowErrors();
    int ErrorCount() const { return m_log.ErrorCount(); }
    bool SaveErrorLog();
    void LoadStrings();

    QPlainTextEdit* me;
    QWidget* Panel1;
    TButtonEx* btnTerminate;
    TButtonEx* btnSave;
    TButtonEx* btnClear;
    TButtonEx* btnAbort;
    QAction* actEsc;
    QAction* actClearErrors;
    // Made when first used, like every file dialog: it costs a noticeable part of the start.
    QFileDialog* dlgSave();

signals:
    // "Terminate application": the log is appended to its file (when that is asked for);
    // the program is to end with status, without its close sequence.
    void terminateRequested(int status);

private:
    void actClearErrorsExecute();
    void btnTerminateClick();
    void btnSaveClick();
    void showLines();

    QFileDialog* m_save = nullptr;
    std::string m_programFolder;

    const LangIni& m_lang;
    ErrorLog m_log;
};
