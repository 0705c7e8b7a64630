#pragma once

#include "app/batch_conversion.h"

#include <QObject>
#include <functional>

class QAction;
class QWidget;
class TFormErrors;
class TFormProgress;

// Carries a batch run in the program's windows: the main window's action
// "actBatchEncode" (triggered by the query dialog when it is created in a batch run)
// converts the command line's file with the progress window as the line sink and view,
// and ends the process with the conversion's status.
class TBatchEncode : public QObject, public BatchView {
    Q_OBJECT
public:
    // sources gives what the run reads at the moment it starts: the LAME path, the
    // presets folder and the parameter builders of the main window's LAME settings.
    TBatchEncode(QWidget& mainWindow, TFormProgress& progress, TFormErrors& errors,
                 std::function<BatchSources()> sources);

    QAction* actBatchEncode;

    // The whole run; returns the process's status.
    int run();
    // How the process ends after the run; tests replace it.
    void setExit(std::function<void(int)> exit) { m_exit = std::move(exit); }

    void prepare() override;
    int askOverwrite(const std::string& message) override;
    void setCaption(const std::string& caption) override;
    void addLogLine(const std::string& line) override;
    void setAbortCaption(const std::string& caption) override;

private:
    void setMainCommandsEnabled(bool enabled);

    QWidget& m_mainWindow;
    TFormProgress& m_progress;
    TFormErrors& m_errors;
    std::function<BatchSources()> m_sources;
    std::function<void(int)> m_exit;
};
