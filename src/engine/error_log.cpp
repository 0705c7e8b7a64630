/*
 * Keeps the lines of the error window in memory. AddError appends one entry: a bracketed time
 * stamp from the injected clock, a module line and a function line when those are given, the
 * message split into lines, and the separator. It then calls the change listener. SaveErrorLog
 * appends all the lines to the log file, saveAs replaces a chosen file with them, and ClearErrors
 * drops them without saving. The labels come from LoadStrings, which the constructor first calls
 * with a default LangIni.
 */
#include "engine/error_log.h"

#include "i18n/lang_ini.h"
#include "util/safe_file_writer.h"
#include "util/text_rules.h"

#include <QDateTime>
#include <QLocale>
#include <stdexcept>

namespace {

// Splits at each '\n' and drops one trailing '\r' per line, so "a\r\nb\n" gives "a", "b" and a
// final empty line.
void appendLinesOf(const std::string& text, std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos)
            return;
        start = end + 1;
    }
}

// Gives true for an empty vector too; any byte above space counts as content, and the cast makes
// UTF-8 bytes of 0x80 and above count.
bool holdsOnlyBlanks(const std::vector<std::string>& lines) {
    for (const auto& line : lines)
        for (char c : line)
            if (static_cast<unsigned char>(c) > ' ')
                return false;
    return true;
}

} // namespace

ErrorLog::ErrorLog(std::string logFile, Clock clock)
    : m_logFile(std::move(logFile)), m_clock(std::move(clock)) {
    // The built-in captions until a language file is loaded.
    LoadStrings(LangIni());
}

std::string ErrorLog::localTimeStamp() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return (locale.toString(now.date(), QLocale::ShortFormat) + ", " +
            locale.toString(now.time(), QLocale::LongFormat))
        .toStdString();
}

void ErrorLog::LoadStrings(const LangIni& lang) {
    // Each label gets ": " here, and AddError puts a further space between it and the name.
    m_moduleLabel = lang.text("MAIN", "Module") + ": ";
    m_functionLabel = lang.text("MAIN", "Function") + ": ";
    m_separator = lang.text("MAIN", "ErrLine");
}

void ErrorLog::AddError(const std::string& message, const std::string& module,
                        const std::string& function) {
    // Counts entries, not lines: one message of three lines still adds one.
    ++m_errorCount;
    m_lines.push_back("(" + m_clock() + ")");
    if (!module.empty())
        m_lines.push_back(m_moduleLabel + " " + module);
    if (!function.empty())
        m_lines.push_back(m_functionLabel + " " + function);
    if (!message.empty())
        appendLinesOf(message, m_lines);
    m_lines.push_back(m_separator);
    changed();
}

void ErrorLog::ClearErrors() {
    m_lines.clear();
    m_errorCount = 0;
    changed();
}

bool ErrorLog::SaveErrorLog() {
    // Nothing is written, yet the save counts as done.
    if (holdsOnlyBlanks(m_lines))
        return true;
    // The joined lines go out in one append; a nonzero error code is the only failure.
    const std::error_code error = SafeFileWriter::append(m_logFile, joinLines(m_lines));
    if (!error)
        return true;
    // The entry stays in the window, which is where the user learns of it.
    AddError("Unable to write to " + m_logFile + " (" + error.message() + ")", "ErrorLog",
             "SaveErrorLog");
    return false;
}

void ErrorLog::saveAs(const std::string& path) const {
    // Any truthy code returned by replace counts as a failure.
    if (SafeFileWriter::replace(path, joinLines(m_lines)))
        throw std::runtime_error("Unable to write to " + path);
}

void ErrorLog::changed() const {
    if (m_changed)
        m_changed();
}
