/*
 * Shows a batch run on standard error. watch connects to a BatchConversion's signals: encoder
 * console lines become one percent line that rewrites itself while standard error is a terminal,
 * new error-log lines are written as they come, and the overwrite question is asked on the
 * terminal. The progress-line state (m_progressShown, m_percent) is shared, so every other output
 * calls endProgressLine first and starts on a line of its own. An answer is read through a
 * QSocketNotifier until a newline arrives, and the stored callback is called at most once, through
 * answer.
 */
#include "app/batch_console_view.h"

#include "engine/progress_rules.h"
#include "i18n/lang_ini.h"

#include <QSocketNotifier>

#include <cerrno>
#include <optional>
#include <unistd.h>
#include <utility>

BatchConsoleView::BatchConsoleView(const LangIni& lang, int input, int error)
    : m_lang(lang), m_input(input), m_error(error), m_errorIsTerminal(::isatty(error) == 1) {}

BatchConsoleView::~BatchConsoleView() = default;

void BatchConsoleView::watch(BatchConversion& conversion) {
    QObject::connect(&conversion, &BatchConversion::fileStarted,
                     [this](const std::string& caption, bool decoding) {
                         m_caption = caption;
                         m_decoding = decoding;
                     });
    QObject::connect(&conversion, &BatchConversion::consoleChanged,
                     [this](const std::vector<std::string>& console) {
                         // The signal carries the whole console, but only its newest line is
                         // parsed for a percentage.
                         if (!console.empty())
                             encoderLine(console.back());
                     });
    QObject::connect(
        &conversion, &BatchConversion::overwriteQuestion,
        [this, &conversion](const std::string& message) {
            // The answer reaches conversion through this callback, either at once when no terminal
            // can answer or later from readAnswer.
            askOverwrite(message, [&conversion](QueryAnswer answer) { conversion.answer(answer); });
        });
    QObject::connect(&conversion, &BatchConversion::finished,
                     [this](int status, const std::string&) { finished(status); });
}

void BatchConsoleView::write(const std::string& text) const {
    std::size_t written = 0;
    while (written < text.size()) {
        // ::write may take only part of the text, so the loop continues from where it stopped;
        // EINTR retries, and zero or any other error drops the rest without a report.
        const ssize_t count = ::write(m_error, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += static_cast<std::size_t>(count);
    }
}

void BatchConsoleView::endProgressLine() {
    if (m_progressShown)
        write("\n");
    m_progressShown = false;
    m_percent = -1;
}

void BatchConsoleView::encoderLine(const std::string& line) {
    if (!m_errorIsTerminal)
        return;
    const std::optional<int> percent = FileProgressFromLine(line, m_decoding);
    // A repeated percentage writes nothing, so a flood of lines that all read 42% costs one write.
    if (!percent || *percent == m_percent)
        return;
    m_percent = *percent;
    m_progressShown = true;
    // Back to the line's start, the text, and the rest of the line cleared.
    write("\r" + m_caption + " " + std::to_string(*percent) + "%\x1b[K");
}

void BatchConsoleView::showErrorLines(const std::vector<std::string>& lines) {
    // For example, with 5 lines shown and the log now holding 3, the count restarts at 0 and all 3
    // are written.
    if (lines.size() < m_errorLinesShown)
        m_errorLinesShown = 0; // the log was cleared
    if (lines.size() == m_errorLinesShown)
        return;
    endProgressLine();
    std::string text;
    for (std::size_t i = m_errorLinesShown; i < lines.size(); ++i)
        text += lines[i] + "\n";
    m_errorLinesShown = lines.size();
    write(text);
}

void BatchConsoleView::askOverwrite(const std::string& message,
                                    std::function<void(QueryAnswer)> answered) {
    endProgressLine();
    // Both descriptors must be terminals: the question goes to standard error and the answer is
    // read from standard input.
    if (::isatty(m_input) != 1 || !m_errorIsTerminal) {
        keep(message);
        answered(QueryAnswer::No);
        return;
    }
    write(message + " [y/n] ");
    m_answered = std::move(answered);
    m_typed.clear();
    // The notifier fires whenever standard input is readable; readAnswer collects the text until a
    // newline arrives.
    m_answerNotifier = std::make_unique<QSocketNotifier>(m_input, QSocketNotifier::Read);
    QObject::connect(m_answerNotifier.get(), &QSocketNotifier::activated, [this] { readAnswer(); });
}

// The first line typed decides: "y" or "yes" overwrites, anything else keeps the file.
void BatchConsoleView::readAnswer() {
    char buffer[256];
    const ssize_t count = ::read(m_input, buffer, sizeof buffer);
    // EINTR and EAGAIN wait for the next notification. End of input (0) or any other error decides
    // with what was typed so far, so "y" with no newline still counts as yes.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count > 0) {
        m_typed.append(buffer, static_cast<std::size_t>(count));
        if (m_typed.find('\n') == std::string::npos)
            return;
    }
    const std::string typed = m_typed.substr(0, m_typed.find('\n'));
    // The match is exact: "YES", " y" or "y\r" keep the file.
    const bool yes = typed == "y" || typed == "Y" || typed == "yes" || typed == "Yes";
    if (!yes)
        m_kept = true;
    answer(yes ? QueryAnswer::Yes : QueryAnswer::No);
}

void BatchConsoleView::answer(QueryAnswer given) {
    m_answerNotifier.reset();
    // The callback is cleared before it runs, so a later answer or withdrawQuestion does nothing.
    if (auto answered = std::exchange(m_answered, nullptr))
        answered(given);
}

void BatchConsoleView::withdrawQuestion() {
    if (!m_answered)
        return;
    // Ends the line that holds the "[y/n] " prompt.
    write("\n");
    answer(QueryAnswer::Closed);
}

// Without a terminal to ask, the existing file is what the user has: it stays.
void BatchConsoleView::keep(const std::string& message) {
    m_kept = true;
    // Only the first line of the question is repeated, followed by the translated notice.
    write(message.substr(0, message.find('\n')) + "\n" + m_lang.text("MAIN", "OutputKept") + "\n");
}

void BatchConsoleView::finished(int status) {
    endProgressLine();
    // A kept output is a file the run did not make.
    const int ended = m_kept && status == 0 ? 1 : status;
    if (m_finishedHandler)
        m_finishedHandler(ended);
}
