#pragma once

#include "engine/output_plan.h"
#include "engine/run_events.h"
#include "engine/run_options.h"

#include <QObject>

#include <memory>
#include <string>

class ConversionController;
class LangIni;
class OverwriteAnswerer;
class TFormErrors;
class TFormMain;
class TFormProgress;
struct ScriptInput;

// The main window's conversion commands: "Encode / Decode" and "Re-encode" build a run's
// plan from the list and the option controls, hand it to the conversion controller and
// carry out the window's part of its end; Abort stops it. Scripts and the output preview
// read the same plan.
class ConversionCommands : public QObject {
    Q_OBJECT
public:
    ConversionCommands(TFormMain& window, LangIni& lang);
    ~ConversionCommands() override;

    // Conversions need the progress and error-log windows; there is none before.
    void connectWindows(TFormProgress& progress, TFormErrors& errors);
    // Who answers the question before an existing output is overwritten.
    void setAnswerer(OverwriteAnswerer* answerer);
    void setLamePath(const std::string& path);

    // Whether a conversion is in progress.
    bool converting() const;
    // The option controls as a conversion reads them.
    RunOptions jobOptions() const;
    void runConversion(bool reencoding);
    // Abort of the running conversion: encoders stopped, an open question withdrawn.
    void abortConversion();
    // What a script of the selected rows is made from: paths, parameters, planned outputs
    // and its texts in the current language.
    ScriptInput scriptInput() const;
    // The output the first selected row would get in a run started now ("" for none).
    std::string firstPlannedOutput() const;

signals:
    // A conversion has ended, every step of the window's part of its end done.
    void ended();

private:
    // What the window does when a run has ended: the list, the windows, the settings'
    // "Close application after encoding" and "Auto-close progress window".
    void runEnded(const RunSummary& summary);
    // The fields each file's tag gets, as the tag page composes them.
    OutputPlan::TagsOf fileTags() const;

    TFormMain& m_window;
    LangIni& m_lang;
    TFormProgress* m_progressWindow = nullptr;
    TFormErrors* m_errorsWindow = nullptr;
    OverwriteAnswerer* m_answerer = nullptr;
    std::unique_ptr<ConversionController> m_conversion;
};
