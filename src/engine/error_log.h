#pragma once

#include "engine/error_sink.h"

#include <functional>
#include <string>
#include <vector>

class LangIni;

// The error log: entries of time stamp, module, function and message, each closed by a
// separator line. Its lines are what the error window shows; they can be appended to
// the log file or written to a file of the user's choice.
class ErrorLog : public ErrorSink {
public:
    using Clock = std::function<std::string()>;

    // logFile is "Errors.log" in the program's data folder; clock gives the time stamp
    // text (date and time in the user's locale by default).
    explicit ErrorLog(std::string logFile, Clock clock = localTimeStamp);

    void AddError(const std::string& message, const std::string& module,
                  const std::string& function) override;
    // Empties the log without saving it.
    void ClearErrors();
    int ErrorCount() const { return m_errorCount; }
    const std::vector<std::string>& lines() const { return m_lines; }

    // Appends the lines to the log file, creating it when missing. A log holding nothing
    // but blanks writes nothing. A file that cannot be written adds an entry saying so
    // and gives false.
    bool SaveErrorLog();
    // Writes the lines to path, replacing the file; raises std::runtime_error
    // ("Unable to write to <path>") when that fails.
    void saveAs(const std::string& path) const;
    // Reads the module and function labels and the separator from lang; until then the
    // log uses the built-in ones.
    void LoadStrings(const LangIni& lang);

    const std::string& logFile() const { return m_logFile; }
    // Called after every change of the lines.
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

    // Whether Clear and "Terminate application" append the log to its file first.
    bool bSaveErrorLog = true;

    static std::string localTimeStamp();

private:
    void changed() const;

    std::string m_logFile;
    Clock m_clock;
    std::vector<std::string> m_lines;
    int m_errorCount = 0;
    std::string m_moduleLabel;
    std::string m_functionLabel;
    std::string m_separator;
    std::function<void()> m_changed;
};
