#pragma once

#include "app/batch_conversion.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LangIni;
class QSocketNotifier;

// The view of a batch run without windows (no display to open: an ssh session, a cron
// job, a script on a server). While standard error is a terminal the progress is one
// line there that rewrites itself; otherwise nothing is shown but the errors. Error
// entries go to standard error as they are logged. An existing output is overwritten
// only when a terminal on standard input answers "y"; otherwise it is kept, the run says
// so and ends with status 1.
class BatchConsoleView {
public:
    // input and error are the descriptors of standard input and standard error.
    // lang gives the view's own texts.
    explicit BatchConsoleView(const LangIni& lang, int input = 0, int error = 2);
    ~BatchConsoleView();

    // Shows the run of conversion and answers its question.
    void watch(BatchConversion& conversion);

    // Called with the status the process ends with, once the run is over.
    void setFinishedHandler(std::function<void(int status)> handler) {
        m_finishedHandler = std::move(handler);
    }
    // A termination request while the question is open: it is withdrawn unanswered.
    void withdrawQuestion();
    // The error log's lines after a change; those not shown yet go to standard error.
    void showErrorLines(const std::vector<std::string>& lines);

    // Asks on the terminal whether to replace the existing output, or keeps it when no
    // terminal can answer.
    void askOverwrite(const std::string& message, std::function<void(QueryAnswer)> answered);

private:
    void encoderLine(const std::string& line);
    void finished(int status);
    void readAnswer();
    void answer(QueryAnswer answer);
    void keep(const std::string& message);
    // Ends the progress line, so that what follows starts on a line of its own.
    void endProgressLine();
    void write(const std::string& text) const;

    const LangIni& m_lang;
    bool m_decoding = false; // the file is decoded to WAV
    int m_input;
    int m_error;
    bool m_errorIsTerminal;
    std::string m_caption;
    int m_percent = -1;
    bool m_progressShown = false;
    std::size_t m_errorLinesShown = 0;
    bool m_kept = false;
    std::string m_typed;
    std::unique_ptr<QSocketNotifier> m_answerNotifier;
    std::function<void(QueryAnswer)> m_answered;
    std::function<void(int)> m_finishedHandler;
};
