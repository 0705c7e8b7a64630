#pragma once

#include "app/params_rec.h"
#include "engine/console_runner.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BatchHeadStart;
class ConsoleLineSink;
class ErrorLog;
class LameSettingsModel;
class ProgramPaths;
struct RunState;

// Answers of the overwrite question.
enum QueryResult {
    QueryClosed = 2,
    QueryYes = 6,
    QueryNo = 7,
    QueryNoToAll = 9,
    QueryYesToAll = 10
};

// The windows of a batch run, as the conversion needs them.
class BatchView {
public:
    virtual ~BatchView() = default;
    // Shows the progress window (file gauge only).
    virtual void prepare() = 0;
    // Asks before an existing output is overwritten; a QueryResult.
    virtual int askOverwrite(const std::string& message) = 0;
    // The caption of the progress window while the encoder runs.
    virtual void setCaption(const std::string& caption) = 0;
    // A line below the encoder's output in the log.
    virtual void addLogLine(const std::string& line) = 0;
    // The Abort button turns into Close at the end of the run.
    virtual void setAbortCaption(const std::string& caption) = 0;
};

// What a batch run reads besides the parsed command line.
struct BatchSources {
    std::string lamePath;
    std::string presetsFolder;
    // The batch forms of the parameter builders, from the LAME settings loaded by "-PF".
    std::function<std::string()> encodingParams;
    std::function<std::string()> decodingParams;
    // The encoder's nice value from the same settings (none: this process's level), and
    // the log's note when the user may not raise it that far. Both may be empty.
    std::function<std::optional<int>(bool decoding)> niceValue;
    std::function<std::string()> priorityNote;
    // Milliseconds for the elapsed time.
    std::function<std::uint64_t()> tickCount = steadyTickCount;
    // How long the encoder may take to exit after closing its output.
    std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait;

    static std::uint64_t steadyTickCount();
    // The sources of a program run: the builders read the LAME settings when the run
    // asks for them, so a "-PF" file loaded while parsing is what they see.
    static BatchSources fromSettings(std::shared_ptr<const LameSettingsModel> settings,
                                     std::string lamePath, std::string presetsFolder);
    // The sources of this program's batch run from its files alone, no window needed:
    // the LAME settings of the last run with a "-PF" file over them (parsing this
    // process's command line, which fills TParamsRec::instance()), and the LAME path of
    // the settings file.
    static BatchSources fromProgramFiles(const ProgramPaths& paths);
};

// The unattended conversion of the one file named on the command line: asks before
// overwriting (unless "-O"), runs the encoder, logs failures, removes a failed output,
// appends the error log to its file, and gives the exit status of the process.
class BatchConversion {
public:
    // What the run hands the encoder.
    struct Command {
        std::string input;
        std::string output;
        std::vector<std::string> arguments;
        std::optional<int> niceValue;
        bool operator==(const Command& other) const;
    };

    // headStart, when given, is the encoder started before the windows; the run takes it
    // over when it runs the very command the run would start.
    BatchConversion(TParamsRec params, BatchSources sources, RunState& state, ErrorLog& errors,
                    BatchView& view, ConsoleLineSink* lineSink,
                    BatchHeadStart* headStart = nullptr);

    // Starts the encoder of a run that goes straight to it, before any window exists: the
    // input is there, the output is not the input, and the output is absent or "-O" was
    // given. Null otherwise, and when the encoder cannot start (the run then reports it).
    static std::unique_ptr<BatchHeadStart> StartEarly(const TParamsRec& params,
                                                      const BatchSources& sources);

    // Carries out the run and returns the status the process ends with: the encoder's
    // exit code (at most 255), 0 when the user declined to overwrite, and 1 when the
    // encoder could not be started or input and output are the same file.
    int run();

    // The encoder's parameter text before the two paths, in the shapes of the batch run.
    static std::string Parameters(const TParamsRec& params, bool encodable, bool decoding,
                                  bool presetFileExists, const BatchSources& sources);
    // The output named on the command line, or the input with ".mp3" (encodable input)
    // or ".wav".
    static std::string OutputPath(const TParamsRec& params, bool encodable);
    // The paths, the argument vector and the nice value of the run.
    static Command CommandFor(const TParamsRec& params, const BatchSources& sources);

private:
    void convert(std::uint32_t& exitCode, bool& encoderRan);
    void finish(std::uint32_t exitCode, bool encoderRan);
    void addSourceTags();
    std::optional<ConsoleRunner::Started> takeHeadStart(const Command& command);

    TParamsRec m_params;
    BatchSources m_sources;
    RunState& m_state;
    ErrorLog& m_errors;
    BatchView& m_view;
    ConsoleLineSink* m_lineSink;
    BatchHeadStart* m_headStart;
    std::string m_input;
    std::string m_output;
    std::uint64_t m_start = 0;
};
