/*
 * Runs the single-file conversion of a batch invocation. BatchSources gathers the encoder, decoder
 * and parameter sources, from a settings model or from the program's files. BatchConversion builds
 * the encoder command from the parsed TParamsRec, gives a one-file RunPlan to a ConversionSession,
 * forwards the session's signals, logs its errors to the ErrorLog and keeps the exit status.
 * StartEarly can launch the encoder before the session exists, and the Launcher adopts that
 * process when its command is exactly the one the run would start. The status becomes the file's
 * result code capped at 255, or 1 for a blank input, a failed start or a withdrawn question, and
 * saveAndFinish saves the log before emitting finished.
 */
#include "app/batch_conversion.h"

#include "app/batch_head_start.h"
#include "engine/console_runner.h"
#include "engine/error_log.h"
#include "engine/partial_output.h"
#include "filelist/file_kinds.h"
#include "i18n/lang_ini.h"
#include "settings/lame_params.h"
#include "settings/lame_settings_model.h"
#include "shell/program_settings.h"
#include "tagging/source_tag_reader.h"
#include "tagging/tag_fields.h"
#include "tagging/tag_writer.h"
#include "util/conversion_routines.h"
#include "util/ini_file.h"
#include "util/path_text.h"
#include "util/program_paths.h"
#include "util/same_file.h"

#include <algorithm>
#include <filesystem>

namespace {

const char* const Module = "Main";
const char* const Function = "Encoding";

bool fileExists(const std::string& path) {
    std::error_code error;
    // With the error_code overload, a path that cannot be checked counts as missing instead of
    // throwing.
    return std::filesystem::exists(path, error);
}

void createFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    std::error_code ignored;
    // A bare file name has no folder, so nothing is created; creation failures are ignored here.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
}

bool isBlankOnly(const std::string& text) {
    // Empty text and text made only of spaces or control bytes count as blank; UTF-8 bytes are
    // above 0x7F and never blank.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

// Milliseconds from the steady clock's own epoch; only differences between two ticks mean
// anything.
std::uint64_t BatchSources::steadyTickCount() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

BatchSources BatchSources::fromSettings(std::shared_ptr<const LameSettingsModel> settings,
                                        std::string lamePath, std::string presetsFolder) {
    BatchSources sources;
    sources.lamePath = std::move(lamePath);
    sources.presetsFolder = std::move(presetsFolder);
    // Each lambda holds the shared model, keeping it alive as long as the sources, and reads the
    // settings when called, not when built.
    sources.encodingParams = [settings] { return GetEncodingParams(settings->settings(), true); };
    sources.decodingParams = [settings] { return GetDecodingParams(settings->settings(), true); };
    sources.niceValue = [settings](bool decoding) {
        return EncoderNiceValue(settings->settings(), decoding);
    };
    sources.priorityNote = [settings](const LangIni& lang) {
        return PriorityNotRaisedNote(lang, settings->settings());
    };
    return sources;
}

BatchSources BatchSources::fromProgramFiles(const ProgramPaths& paths,
                                            const ProgramArguments& arguments, TParamsRec& params) {
    auto settings = std::make_shared<LameSettingsModel>();
    // Without a last-settings file, the model keeps its defaults.
    if (ProgramSettings::isExistingFile(paths.lastSettingsFile()))
        settings->LoadLameSettings(paths.lastSettingsFile());
    // A batch run queues no names: parsing only fills the record and loads "-PF".
    params =
        ParseProgramParams(arguments, paths.presetsFolder(), *settings, [](const std::string&) {});
    const std::string lamePath =
        ProgramSettings::lamePath(IniFile(paths.settingsFile()), paths.defaultLamePath());
    BatchSources sources = fromSettings(std::move(settings), lamePath, paths.presetsFolder());
    sources.decoderPath = paths.decoderPath();
    return sources;
}

// The batch run's encoder: the one the head start began, when it runs the very command the
// run would start, else a new one.
class BatchConversion::Launcher : public PoolLauncher {
public:
    // params and sources are held by reference and must outlive the launcher; BatchConversion
    // passes its own members.
    Launcher(const TParamsRec& params, const BatchSources& sources, BatchHeadStart* headStart)
        : PoolLauncher(
              [&params, &sources](const ConversionFile&, const std::string& partial) {
                  return BatchConversion::CommandFor(params, sources, partial);
              },
              nameOf(sources.decoderPath), sources.exitWait),
          m_params(params), m_sources(sources), m_headStart(headStart) {}

    // The run's file comes with the partial output of the encoder started early. That
    // encoder is taken over when it runs the very command the run would start; otherwise
    // it is stopped and the run's own encoder writes the same partial output anew.
    Started start(const ConversionFile& file, const std::string& partialOutput) override {
        // An encoder started early was started only where no question was to be asked.
        if (m_headStart) {
            // take is handed the command the run would build for the same partial output, so a
            // head start made with other parameters or another partial name is not adopted.
            if (std::optional<ConsoleRunner::Started> started = m_headStart->take(
                    BatchConversion::CommandFor(m_params, m_sources, partialOutput))) {
                // Read before adopt, which takes the started process by move.
                const bool niceRefused = started->child->niceRefused();
                const Started adopted = adopt(std::move(*started), file, partialOutput);
                if (niceRefused)
                    emit priorityRefused();
                return adopted;
            }
        }
        return PoolLauncher::start(file, partialOutput);
    }

private:
    const TParamsRec& m_params;
    const BatchSources& m_sources;
    BatchHeadStart* m_headStart;
};

BatchConversion::BatchConversion(TParamsRec params, BatchSources sources, ErrorLog& errors,
                                 const LangIni& lang, BatchHeadStart* headStart)
    : m_params(std::move(params)), m_sources(std::move(sources)), m_errors(errors), m_lang(lang),
      m_headStart(headStart),
      m_launcher(std::make_unique<Launcher>(m_params, m_sources, headStart)) {
    // Captions come from the MAIN section of the language file, and times from the sources' tick
    // count.
    m_session = std::make_unique<ConversionSession>(
        *m_launcher, m_tags,
        RunCaptions([this](const std::string& key) { return m_lang.text("MAIN", key); }),
        [this] { return static_cast<std::int64_t>(m_sources.tickCount()); }, m_sources.facts);
    connectSession();
}

void BatchConversion::connectSession() {
    ConversionSession& session = *m_session;
    connect(&session, &ConversionSession::runStarted, this, &BatchConversion::runStarted);
    connect(&session, &ConversionSession::fileStarted, this,
            [this](const FileStart& file) { emit fileStarted(file.caption, file.decoding); });
    connect(&session, &ConversionSession::consoleChanged, this,
            [this](int, const std::vector<std::string>& console) { emit consoleChanged(console); });
    connect(&session, &ConversionSession::logLine, this,
            [this](int, const std::string& line) { emit logLine(line); });
    connect(&session, &ConversionSession::errorAdded, this, [this](const RunError& error) {
        m_errors.AddError(error.message, error.module, error.function);
    });
    connect(&session, &ConversionSession::fileFinished, this, &BatchConversion::fileFinished);
    connect(&session, &ConversionSession::overwriteQuestion, this,
            [this](int question, const std::string& message) {
                m_question = question;
                emit overwriteQuestion(message);
            });
    // A termination while the question was open is an abort: nothing is converted.
    connect(&session, &ConversionSession::questionWithdrawn, this, [this] {
        // Clearing the question makes any later answer pass 0, and status 1 marks the abort.
        m_question = 0;
        m_status = 1;
    });
    connect(&session, &ConversionSession::runFinished, this, &BatchConversion::runFinished);
}

BatchConversion::~BatchConversion() = default;

std::string BatchConversion::OutputPath(const TParamsRec& params) {
    // A non-blank FileOut wins; otherwise the input's name gets .mp3 when its kind is encodable
    // and .wav otherwise.
    if (!isBlankOnly(params.FileOut))
        return params.FileOut;
    return withExtension(params.FileIn, IsEncodableExt(ExtNoDot(params.FileIn)) ? ".mp3" : ".wav");
}

EncoderCommandBuilder BatchConversion::CommandBuilder(const TParamsRec& params,
                                                      const BatchSources& sources) {
    const std::string kind = ExtNoDot(params.FileIn);
    const bool encodable = IsEncodableExt(kind);
    // The input kind decides: MPEG audio is always decoded, with the decoding parameters
    // alone.
    const bool decoding = IsMpegAudioExt(kind);
    const bool presetFileExists =
        params.bPresetFile &&
        fileExists(CompletePresetFileName(params.PresetFileName, sources.presetsFolder));
    // " --nohist " is kept only for encoding; decoding replaces it with the decoding parameters.
    std::string parameters = " --nohist ";
    if (decoding) {
        parameters = sources.decodingParams();
    } else {
        // Settings parameters are used only when the named settings file exists; "--preset" and
        // the user's own parameters follow them, later on the command line.
        if (presetFileExists && encodable)
            parameters += " " + sources.encodingParams();
        if (params.bPreset)
            parameters += " --preset " + params.PresetName;
        if (params.bLameParams)
            parameters += " " + params.LameParams;
    }
    EncoderCommandBuilder builder(sources.lamePath, parameters,
                                  EncoderCommandBuilder::Paths::Appended);
    builder.setDecoder(sources.decoderPath);
    // The priority applies wherever the parameters come from the settings: a decoding, or
    // an encoding with the settings file named by "-PF".
    const bool fromSettings = decoding || (encodable && presetFileExists);
    // Sources without a nice value leave the priority unset.
    if (fromSettings && sources.niceValue)
        builder.setNiceValue(sources.niceValue(decoding));
    return builder;
}

EncoderCommand BatchConversion::CommandFor(const TParamsRec& params, const BatchSources& sources,
                                           const std::string& written) {
    // An empty written means the final output path; otherwise the encoder writes to the partial
    // name given.
    return CommandBuilder(params, sources)
        .command(params.FileIn, written.empty() ? OutputPath(params) : written);
}

std::unique_ptr<BatchHeadStart> BatchConversion::StartEarly(const TParamsRec& params,
                                                            const BatchSources& sources) {
    const std::string& input = params.FileIn;
    const std::string output = OutputPath(params);
    // No early start when the input is blank or missing, when it is the output itself, or when the
    // output name is taken and overwriting is off, since then the run would fail or ask first.
    if (isBlankOnly(input) || !fileExists(input) || SameFile(input, output) ||
        (PartialOutput::nameTaken(output) && !params.bOverwrite))
        return nullptr;
    createFolderOf(output);
    // The partial name is reserved before the encoder starts and given back if the start throws.
    const std::string partial = PartialOutput::reserve(output);
    EncoderCommand command = CommandFor(params, sources, partial);
    try {
        ConsoleRunner::Started started =
            command.decoder
                ? ConsoleRunner::StartPipeline(*command.decoder, command.program, command.arguments,
                                               command.niceValue)
                : ConsoleRunner::Start(command.program, command.arguments, command.niceValue);
        return std::make_unique<BatchHeadStart>(std::move(command), partial, std::move(started),
                                                sources.tickCount());
    } catch (const std::exception&) {
        PartialOutput::discard(partial);
        return nullptr;
    }
}

RunOptions BatchConversion::options() const {
    RunOptions options;
    // Overwrite comes from the parameters; the input is never deleted and the tag is always taken
    // from the source.
    options.overwrite = m_params.bOverwrite;
    options.deleteInput = false;
    options.addTag = true;
    options.tagFromSource = true;
    options.countInCaption = false;
    return options;
}

void BatchConversion::start() {
    // A script that passes an empty name ("brevlin -b \"$f\"" with $f unset) must see a
    // failure, and nothing may be made for it.
    if (isBlankOnly(m_params.FileIn)) {
        m_errors.ClearErrors();
        // Clearing first leaves only this run's entry in the log that is saved.
        m_errors.AddError(m_lang.text("MAIN", "NoInputFile"), Module, Function);
        m_status = 1;
        saveAndFinish();
        return;
    }
    ConversionFile file;
    file.fileNo = 1;
    file.input = m_params.FileIn;
    file.output = OutputPath(m_params);
    file.decoding = IsMpegAudioExt(ExtNoDot(file.input));
    file.makeFolder = true;
    // The session gets the head start's partial name, so the Launcher's command matches and the
    // running encoder can be adopted.
    if (m_headStart)
        file.partialOutput = m_headStart->partialOutput();
    m_errors.ClearErrors();
    RunPlan plan;
    plan.files = {file};
    plan.options = options();
    plan.fileCount = 1;
    if (m_sources.priorityNote)
        plan.priorityNote = m_sources.priorityNote(m_lang);
    // The elapsed time counts from the encoder's start.
    if (m_headStart)
        plan.startedAt = static_cast<std::int64_t>(
            std::min<std::uint64_t>(m_headStart->startTick(), m_sources.tickCount()));
    m_session->start(std::move(plan));
}

void BatchConversion::abort() {
    m_session->abort();
}

void BatchConversion::answer(QueryAnswer choice) {
    // exchange resets the stored question to 0, so each question id is answered only once.
    m_session->answer(std::exchange(m_question, 0), choice);
}

void BatchConversion::fileFinished(const FileResult& result) {
    // The code is parsed as a number and capped for a process exit status: "3" gives 3, "300"
    // gives 255.
    if (!result.resultCode.empty())
        m_status = static_cast<int>(std::min<unsigned long>(std::stoul(result.resultCode), 255));
}

void BatchConversion::runFinished(const RunSummary& summary) {
    if (summary.startFailure) {
        try {
            // The stored exception is rethrown only to read its message into the error log.
            std::rethrow_exception(summary.startFailure);
        } catch (const std::exception& error) {
            m_errors.AddError(error.what(), Module, Function);
        }
        m_status = 1;
    }
    saveAndFinish(summary.closeCaption);
}

// The error log is saved once every entry of the run is in, a failed start's included.
void BatchConversion::saveAndFinish(const std::string& closeCaption) {
    // The log is written to disk only when saving is enabled.
    if (m_errors.bSaveErrorLog)
        m_errors.SaveErrorLog();
    emit finished(m_status, closeCaption);
}

std::optional<TTagRec> BatchConversion::SourceTags::read(const std::string& input,
                                                         std::vector<std::string>* repaired) {
    // SourceTags serves the session as its tag source and writer; reading goes straight to
    // SourceTagReader.
    return SourceTagReader::Read(input, repaired);
}

bool BatchConversion::SourceTags::wantsTag(const std::string& input,
                                           const TTagRec& sourceTags) const {
    // A tag is written only for input kinds that carry tags and only when the source's tags hold
    // something.
    return IsTaggedSourceExt(ExtNoDot(input)) && !TagFields::IsEmpty(sourceTags);
}

bool BatchConversion::SourceTags::write(const Request& request) {
    return TagWriter::WriteID3Tag(request.file, request.sourceTags, false);
}
