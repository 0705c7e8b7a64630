#pragma once

#include "app/params_rec.h"
#include "engine/console_runner.h"
#include "engine/conversion_session.h"
#include "engine/encoder_command_builder.h"
#include "engine/overwrite_answerer.h"
#include "engine/pool_launcher.h"
#include "tagging/tag_store.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BatchHeadStart;
class ErrorLog;
class LameSettingsModel;
class LangIni;
class ProgramArguments;
class ProgramPaths;

// What a batch run reads besides the parsed command line.
struct BatchSources {
    std::string lamePath;
    // The decoder program the kinds the encoder cannot open are read through.
    std::string decoderPath;
    std::string presetsFolder;
    // The batch forms of the parameter builders, from the LAME settings loaded by "-PF".
    std::function<std::string()> encodingParams;
    std::function<std::string()> decodingParams;
    // The encoder's nice value from the same settings (none: this process's level), and
    // the log's note when the user may not raise it that far. Both may be empty.
    std::function<std::optional<int>(bool decoding)> niceValue;
    std::function<std::string(const LangIni& lang)> priorityNote;
    // Milliseconds for the elapsed time.
    std::function<std::uint64_t()> tickCount = steadyTickCount;
    // What the run learns of the files on the disk (the defaults read them).
    FileFinisher::Facts facts;
    // How long the encoder may take to exit after closing its output.
    std::chrono::milliseconds exitWait = ConsoleRunner::DefaultExitWait;

    static std::uint64_t steadyTickCount();
    // The sources of a program run: the builders read the LAME settings when the run
    // asks for them, so a "-PF" file loaded while parsing is what they see.
    static BatchSources fromSettings(std::shared_ptr<const LameSettingsModel> settings,
                                     std::string lamePath, std::string presetsFolder);
    // The sources of this program's batch run from its files alone, no window needed:
    // the LAME settings of the last run with a "-PF" file over them (parsing the
    // command line, whose record goes to params), and the LAME path of the settings file.
    static BatchSources fromProgramFiles(const ProgramPaths& paths,
                                         const ProgramArguments& arguments, TParamsRec& params);
};

// The unattended conversion of the one file named on the command line, as a run of one
// file: asks before overwriting (unless "-O"), runs the encoder, logs failures, tags the
// MP3 of a FLAC or Ogg file with that file's own tags, appends the error log to its file,
// and gives the exit status of the process. Like every run it is driven by the event
// loop; the view hears finished() at its end.
class BatchConversion : public QObject {
    Q_OBJECT

public:
    // headStart, when given, is the encoder started before the windows; the run takes it
    // over when it runs the very command the run would start.
    // lang gives the run's texts.
    BatchConversion(TParamsRec params, BatchSources sources, ErrorLog& errors, const LangIni& lang,
                    BatchHeadStart* headStart = nullptr);
    ~BatchConversion() override;

    // Starts the encoder of a run that goes straight to it, before any window exists: the
    // input is there, the output is not the input, and the output is absent or "-O" was
    // given. Null otherwise, and when the encoder cannot start (the run then reports it).
    static std::unique_ptr<BatchHeadStart> StartEarly(const TParamsRec& params,
                                                      const BatchSources& sources);

    // Starts the run.
    void start();
    // Abort (a termination request too): the encoder is stopped at once, or an open
    // question is withdrawn and nothing is converted.
    void abort();
    // The answer to the open overwrite question.
    void answer(QueryAnswer choice);
    // The status the process ends with: the encoder's exit code (at most 255), 0 when
    // the user declined to overwrite, and 1 when the encoder could not be started, input
    // and output are the same file, or the run was aborted at its question.
    int status() const { return m_status; }

    // The encoder's start in a batch run: the parameter text in the batch run's shapes
    // ("-PF" settings, "-PRESET", "-LP", or the settings' decoding text for MPEG audio), the
    // two paths after it as whole arguments, and the settings' nice value where the text
    // comes from the settings.
    static EncoderCommandBuilder CommandBuilder(const TParamsRec& params,
                                                const BatchSources& sources);
    // The output named on the command line, or the input with ".mp3" (encodable input)
    // or ".wav".
    static std::string OutputPath(const TParamsRec& params);
    // The encoder's start on the run's input, writing `written` (the output when empty).
    static EncoderCommand CommandFor(const TParamsRec& params, const BatchSources& sources,
                                     const std::string& written = {});

signals:
    // The run begins (not for a run refused before it began).
    void runStarted();
    // The encoder has started: the caption the progress window shows, and whether the file
    // is decoded.
    void fileStarted(const std::string& caption, bool decoding);
    // The encoder's console so far, as a console window shows it.
    void consoleChanged(const std::vector<std::string>& console);
    // A line of the log below the encoder's output.
    void logLine(const std::string& line);
    // Whether to replace the existing output; answered with answer().
    void overwriteQuestion(const std::string& message);
    // The run is over; status is what the process ends with. closeCaption is the abort
    // button's caption from now on ("" when the run was refused before it began).
    void finished(int status, const std::string& closeCaption);

private:
    class Launcher;
    // A batch run has no tag page; the tags and the cover of a FLAC or Ogg file are the
    // MP3's tags, written as the encoder wrote the file (a name is never unquoted).
    class SourceTags : public TagStore {
    public:
        std::optional<TTagRec> read(const std::string& input,
                                    std::vector<std::string>* repaired) override;
        bool wantsTag(const std::string& input, const TTagRec& sourceTags) const override;
        bool write(const Request& request) override;
    };

    void connectSession();
    void fileFinished(const FileResult& result);
    void runFinished(const RunSummary& summary);
    void saveAndFinish(const std::string& closeCaption = {});
    RunOptions options() const;

    TParamsRec m_params;
    BatchSources m_sources;
    ErrorLog& m_errors;
    const LangIni& m_lang;
    BatchHeadStart* m_headStart;
    SourceTags m_tags;
    std::unique_ptr<Launcher> m_launcher;
    std::unique_ptr<ConversionSession> m_session;
    int m_status = 0;
    int m_question = 0; // the open question's number, 0 for none
};
