#include "app/batch_encode.h"

#include "app/form_query.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/run_state.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TBatchEncode::TBatchEncode(QWidget& owner, TFormProgress& progress, TFormErrors& errors,
                           BatchSources sources, BatchHeadStart* headStart)
    : QObject(&owner), m_progress(progress), m_errors(errors), m_sources(std::move(sources)),
      m_headStart(headStart) {
    // A descendant of the windows' owner, where the query dialog looks for it.
    actBatchEncode = new QAction(this);
    actBatchEncode->setObjectName("actBatchEncode");
    connect(actBatchEncode, &QAction::triggered, this, [this] { m_status = run(); });
}

void TBatchEncode::abort() {
    RunState::instance().bAbort = true;
    if (TFormQuery* query = TFormQuery::instance())
        query->withdraw();
}

int TBatchEncode::run() {
    BatchConversion conversion(TParamsRec::instance(), m_sources, RunState::instance(),
                               m_errors.errorLog(), *this, &m_progress, m_headStart);
    return conversion.run();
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

int TBatchEncode::askOverwrite(const std::string& message) {
    TFormQuery* query = TFormQuery::instance();
    return query ? query->ask(message) : QueryClosed;
}

void TBatchEncode::setCaption(const std::string& caption) {
    m_progress.setWindowTitle(QString::fromStdString(caption));
    m_progress.raise();
}

void TBatchEncode::addLogLine(const std::string& line) {
    m_progress.addMemoLine(line);
}

void TBatchEncode::setAbortCaption(const std::string& caption) {
    m_progress.actAbort->setText(QString::fromStdString(caption));
}
