#pragma once

#include "app/batch_conversion.h"

#include <QObject>

#include <memory>

class BatchHeadStart;
class QWidget;
class TFormErrors;
class TFormProgress;
class TFormQuery;

// Carries a batch run in the program's windows: the command line's file is converted
// with the progress window as the view and the query dialog for the overwrite question.
// The run goes on in the event loop; finished() tells its status, which the program's
// entry returns from main.
class TBatchEncode : public QObject {
    Q_OBJECT
public:
    // sources: the LAME path, the presets folder and the parameter builders of the LAME
    // settings. headStart, when given, is the encoder started before the windows (see
    // BatchConversion). lang gives the run's texts.
    TBatchEncode(QWidget& owner, const LangIni& lang, TFormProgress& progress, TFormErrors& errors,
                 TFormQuery& query, BatchSources sources, BatchHeadStart* headStart = nullptr);
    ~TBatchEncode() override;

    // Starts the run of the parsed command line.
    void start(const TParamsRec& params);
    // The status of the last run.
    int status() const { return m_status; }
    // A termination request (SIGTERM, SIGINT) acts as Abort: the encoder is stopped at
    // once, or an open overwrite question is withdrawn and nothing is converted.
    void abort();

signals:
    void runEnded(int status);

private:
    void connectConversion();
    // Shows the progress window with the file gauge only.
    void prepare();
    void askOverwrite(const std::string& message);
    void finished(int status, const std::string& closeCaption);

    TFormProgress& m_progress;
    TFormErrors& m_errors;
    TFormQuery& m_query;
    const LangIni& m_lang;
    BatchSources m_sources;
    BatchHeadStart* m_headStart;
    std::unique_ptr<BatchConversion> m_conversion;
    int m_status = 0;
};
