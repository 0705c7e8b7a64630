/*
 * Builds the error-log window and wires its buttons to the ErrorLog it owns, which keeps the
 * entries and their file. Every change of the log redraws the memo through the change listener.
 * Abort and Clear go through actEsc and actClearErrors, so LoadStrings copies those actions'
 * captions onto the buttons. Saving to a chosen file uses a save dialog made on first use.
 * Terminate only saves when asked to and emits terminateRequested for the owner to act on.
 */
#include "engine/form_errors.h"

#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "engine/log_memo.h"
#include "i18n/caption_applier.h"
#include "util/program_paths.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TButtonEx* makeButton(const char* name, QWidget* parent) {
    return ButtonStyles::create(ButtonStyles::Standard, name, parent);
}

// The action is added to the window so its shortcut fires while the window is active; without
// addAction, actEsc's Escape key would do nothing.
QAction* makeAction(const char* name, QWidget* parent) {
    auto* action = new QAction(parent);
    action->setObjectName(name);
    parent->addAction(action);
    return action;
}

} // namespace

TFormErrors::TFormErrors(const ProgramPaths& paths, const LangIni& lang, QWidget* parent)
    : QDialog(parent), m_lang(lang), m_log(paths.errorLogFile()) {
    setObjectName("FormErrors");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(437, 241);
    setMinimumSize(440, 240);

    me = makeLogMemo(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    btnTerminate = makeButton("btnTerminate", Panel1);
    btnSave = makeButton("btnSave", Panel1);
    btnClear = makeButton("btnClear", Panel1);
    btnAbort = makeButton("btnAbort", Panel1);
    auto* buttons = new QHBoxLayout(Panel1);
    for (TButtonEx* button : {btnTerminate, btnSave, btnClear, btnAbort})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(me);
    layout->addWidget(Panel1);

    actEsc = makeAction("actEsc", this);
    actEsc->setShortcut(Qt::Key_Escape);
    actClearErrors = makeAction("actClearErrors", this);
    connect(actEsc, &QAction::triggered, this, &QWidget::hide);
    connect(actClearErrors, &QAction::triggered, this, [this] { actClearErrorsExecute(); });
    connect(btnAbort, &QPushButton::clicked, actEsc, &QAction::trigger);
    connect(btnClear, &QPushButton::clicked, actClearErrors, &QAction::trigger);
    connect(btnTerminate, &QPushButton::clicked, this, [this] { btnTerminateClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });

    m_programFolder = paths.programFolder();

    // The memo is redrawn from all the log's lines on each change, whatever method changed them.
    m_log.setChangeListener([this] { showLines(); });
    LoadStrings();
}

QFileDialog* TFormErrors::dlgSave() {
    // Made once as a child of the window and then reused, so a folder or name chosen earlier stays
    // selected for the next save.
    if (!m_save) {
        m_save = new QFileDialog(this);
        m_save->setObjectName("dlgSave");
        m_save->setAcceptMode(QFileDialog::AcceptSave);
        m_save->setOption(QFileDialog::DontUseNativeDialog);
        m_save->setDefaultSuffix("log");
        m_save->setNameFilter("LOG (*.log)");
        m_save->setDirectory(QString::fromStdString(m_programFolder));
        m_save->selectFile("BVN_Errors.log");
        // Opened without a loop of its own; the log is written when the dialog closes.
        connect(m_save, &QDialog::finished, this, [this](int result) {
            // Only an accepted dialog with a chosen file writes; Cancel leaves everything as it
            // was.
            if (result == QDialog::Accepted && !m_save->selectedFiles().isEmpty())
                m_log.saveAs(m_save->selectedFiles().constFirst().toStdString());
        });
    }
    return m_save;
}

void TFormErrors::LoadStrings() {
    CaptionApplier::apply(m_lang, this, CaptionWindow::Errors);
    // The buttons take the captions of the actions they trigger, so CaptionApplier must have set
    // those first.
    btnAbort->setText(actEsc->text());
    btnClear->setText(actClearErrors->text());
    m_log.LoadStrings(m_lang);
}

void TFormErrors::AddError(const std::string& message, const std::string& module,
                           const std::string& function) {
    m_log.AddError(message, module, function);
}

void TFormErrors::ClearErrors() {
    m_log.ClearErrors();
}

void TFormErrors::ShowErrors() {
    show();
    raise();
}

bool TFormErrors::SaveErrorLog() {
    // A failed save shows the window, so its entries and the reason can be seen; the caller gets
    // false.
    if (m_log.SaveErrorLog())
        return true;
    ShowErrors();
    return false;
}

void TFormErrors::actClearErrorsExecute() {
    // Entries that could not be saved stay, with the entry that says why.
    if (m_log.bSaveErrorLog && !SaveErrorLog())
        return;
    // Reached when no save to file is asked for, or the save succeeded.
    m_log.ClearErrors();
}

void TFormErrors::btnTerminateClick() {
    // Whether the save succeeds makes no difference here: status 1 is emitted either way.
    if (m_log.bSaveErrorLog)
        m_log.SaveErrorLog();
    // No close handler runs and no settings are saved.
    emit terminateRequested(1);
}

void TFormErrors::btnSaveClick() {
    dlgSave()->open();
}

void TFormErrors::showLines() {
    showLogLines(me, m_log.lines());
}
