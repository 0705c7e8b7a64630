#pragma once

#include "app/batch_conversion.h"

#include <QObject>

class BatchHeadStart;
class QAction;
class QWidget;
class TFormErrors;
class TFormProgress;

// Carries a batch run in the program's windows: the action "actBatchEncode", which the
// program's entry triggers once the windows of a batch run exist, converts the command
// line's file with the progress window as the line sink and view; the entry then returns
// status() from main.
class TBatchEncode : public QObject, public BatchView {
    Q_OBJECT
public:
    // sources: the LAME path, the presets folder and the parameter builders of the LAME
    // settings. headStart, when given, is the encoder started before the windows (see
    // BatchConversion).
    TBatchEncode(QWidget& owner, TFormProgress& progress, TFormErrors& errors, BatchSources sources,
                 BatchHeadStart* headStart = nullptr);

    QAction* actBatchEncode;

    // The whole run; returns the process's status.
    int run();
    // The status of the last run through actBatchEncode.
    int status() const { return m_status; }
    // A termination request (SIGTERM, SIGINT) acts as Abort: the encoder is stopped at
    // once, or an open overwrite question is withdrawn and nothing is converted.
    void abort();

    void prepare() override;
    int askOverwrite(const std::string& message) override;
    void setCaption(const std::string& caption) override;
    void addLogLine(const std::string& line) override;
    void setAbortCaption(const std::string& caption) override;

private:
    TFormProgress& m_progress;
    TFormErrors& m_errors;
    BatchSources m_sources;
    BatchHeadStart* m_headStart;
    int m_status = 0;
};
