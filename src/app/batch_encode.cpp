/*
 * Carries one BatchConversion in the windows. start() builds the conversion, wires its signals to
 * the progress window and the query dialog, then starts it. Abort from the progress window or from
 * abort() reaches the running conversion and withdraws any open question. The end is passed on as
 * runEnded with the stored status.
 */
#include "app/batch_encode.h"

#include "app/form_query.h"
#include "app/instance_report.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TBatchEncode::TBatchEncode(QWidget& owner, const LangIni& lang, TFormProgress& progress,
                           TFormErrors& errors, TFormQuery& query, BatchSources sources,
                           BatchHeadStart* headStart)
    : QObject(&owner), m_progress(progress), m_errors(errors), m_query(query), m_lang(lang),
      m_sources(std::move(sources)), m_headStart(headStart) {
    // Connected once for this object's life. abort() checks for a conversion, so Abort before
    // start() only withdraws the question.
    connect(&m_progress, &TFormProgress::abortChosen, this, &TBatchEncode::abort);
}

TBatchEncode::~TBatchEncode() = default;

void TBatchEncode::start(const TParamsRec& params) {
    // Each start() replaces and destroys the previous conversion along with its connections.
    m_conversion = std::make_unique<BatchConversion>(params, m_sources, m_errors.errorLog(), m_lang,
                                                     m_headStart);
    // Signals are wired before start() so that any emitted during it, such as finished for a
    // refused run, already reach this object.
    connectConversion();
    m_conversion->start();
}

void TBatchEncode::abort() {
    if (m_conversion)
        m_conversion->abort();
    m_query.withdraw();
}

void TBatchEncode::prepare() {
    m_progress.show();
    m_progress.raise();
    m_progress.BeginEncoding();
    // The run has one file, so the total gauge, its label, actAbortA and the tray button are
    // hidden.
    m_progress.actAbortA->setVisible(false);
    m_progress.pbTotal->hide();
    m_progress.lblTotal->hide();
    m_progress.btnMinimizeToTray->hide();
}

void TBatchEncode::connectConversion() {
    BatchConversion& conversion = *m_conversion;
    connect(&conversion, &BatchConversion::runStarted, this, &TBatchEncode::prepare);
    connect(&conversion, &BatchConversion::fileStarted, this,
            [this](const std::string& caption, bool decoding) {
                // File number 1, since a batch run converts only the command line's file.
                m_progress.setFile(1, decoding);
                m_progress.setWindowTitle(QString::fromStdString(caption));
                m_progress.raise();
            });
    connect(&conversion, &BatchConversion::consoleChanged, this,
            [this](const std::vector<std::string>& console) { m_progress.showConsole(console); });
    connect(&conversion, &BatchConversion::logLine, this,
            [this](const std::string& line) { m_progress.addMemoLine(line); });
    connect(&conversion, &BatchConversion::overwriteQuestion, this, &TBatchEncode::askOverwrite);
    connect(&conversion, &BatchConversion::finished, this, &TBatchEncode::finished);
}

void TBatchEncode::askOverwrite(const std::string& message) {
    // The dialog's int result is cast back to a QueryAnswer and passed to the conversion that
    // asked.
    m_query.ask(message, [conversion = m_conversion.get()](int answer) {
        conversion->answer(static_cast<QueryAnswer>(answer));
    });
    InstanceReport("question");
}

void TBatchEncode::finished(int status, const std::string& closeCaption) {
    // An empty caption, from a run refused before it began, leaves the Abort text as it was.
    if (!closeCaption.empty())
        m_progress.actAbort->setText(QString::fromStdString(closeCaption));
    m_progress.markRunEnded();
    m_progress.showProgressNow();
    // Stored before the emit, so receivers of runEnded already read the matching status().
    m_status = status;
    emit runEnded(status);
}
