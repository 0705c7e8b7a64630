#include "app/batch_encode.h"

#include "app/form_query.h"
#include "app/instance_report.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/run_state.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TBatchEncode::TBatchEncode(QWidget& owner, const LangIni& lang, TFormProgress& progress,
                           TFormErrors& errors, TFormQuery& query, BatchSources sources,
                           BatchHeadStart* headStart)
    : QObject(&owner), m_progress(progress), m_errors(errors), m_query(query), m_lang(lang),
      m_sources(std::move(sources)), m_headStart(headStart) {
    m_progress.setAbortHandler([this] { abort(); });
}

TBatchEncode::~TBatchEncode() = default;

void TBatchEncode::start(const TParamsRec& params) {
    m_conversion = std::make_unique<BatchConversion>(
        params, m_sources, m_progress.runState(), m_errors.errorLog(), m_lang, *this, m_headStart);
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
    m_progress.actAbortA->setVisible(false);
    m_progress.pbTotal->hide();
    m_progress.lblTotal->hide();
    m_progress.btnMinimizeToTray->hide();
}

void TBatchEncode::askOverwrite(const std::string& message,
                                std::function<void(QueryAnswer)> answered) {
    m_query.ask(message, [answered = std::move(answered)](int answer) {
        answered(static_cast<QueryAnswer>(answer));
    });
    InstanceReport("question");
}

void TBatchEncode::setCaption(const std::string& caption) {
    m_progress.setWindowTitle(QString::fromStdString(caption));
    m_progress.raise();
}

void TBatchEncode::encoderLine(const std::string& line) {
    m_progress.conev(0, line);
}

void TBatchEncode::addLogLine(const std::string& line) {
    m_progress.addMemoLine(line);
}

void TBatchEncode::appendToLastLogLine(const std::string& text) {
    m_progress.appendToLastMemoLine(text);
}

void TBatchEncode::setAbortCaption(const std::string& caption) {
    m_progress.actAbort->setText(QString::fromStdString(caption));
}

void TBatchEncode::finished(int status) {
    m_progress.showProgressNow();
    m_status = status;
    emit runEnded(status);
}
