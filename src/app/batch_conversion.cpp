#include "app/batch_conversion.h"

#include "app/batch_head_start.h"
#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "engine/error_log.h"
#include "engine/partial_output.h"
#include "engine/run_state.h"
#include "filelist/file_kinds.h"
#include "i18n/lang_ini.h"
#include "settings/lame_params.h"
#include "settings/lame_settings_model.h"
#include "shell/program_settings.h"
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
    return std::filesystem::exists(path, error);
}

void createFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
}

bool isBlankOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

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

BatchConversion::BatchConversion(TParamsRec params, BatchSources sources, RunState& state,
                                 ErrorLog& errors, const LangIni& lang, BatchView& view,
                                 BatchHeadStart* headStart)
    : m_params(std::move(params)), m_sources(std::move(sources)), m_state(state), m_errors(errors),
      m_lang(lang), m_view(view), m_headStart(headStart), m_pool(*this, m_sources.exitWait),
      m_runner(
          JobRunner::Seams{*this, *this, *this, *this, *this, *this, *this},
          [this] { return options(); },
          [this](const std::string& section, const std::string& key, const std::string& text) {
              return m_lang.GetLangStr(section, key, text);
          },
          [this] { return static_cast<std::int64_t>(m_sources.tickCount()); }, m_sources.facts) {}

BatchConversion::~BatchConversion() = default;

bool BatchConversion::Command::operator==(const Command& other) const {
    return input == other.input && output == other.output && arguments == other.arguments &&
           niceValue == other.niceValue && decoderArguments == other.decoderArguments;
}

std::string BatchConversion::OutputPath(const TParamsRec& params, bool encodable) {
    if (!isBlankOnly(params.FileOut))
        return params.FileOut;
    return withExtension(params.FileIn, encodable ? ".mp3" : ".wav");
}

std::string BatchConversion::Parameters(const TParamsRec& params, bool encodable, bool decoding,
                                        bool presetFileExists, const BatchSources& sources) {
    std::string parameters = " --nohist ";
    if (params.bPresetFile && presetFileExists) {
        if (encodable)
            parameters += " " + sources.encodingParams();
        else if (decoding)
            parameters = sources.decodingParams();
    }
    if (params.bPreset)
        parameters += " --preset " + params.PresetName;
    if (params.bLameParams)
        parameters += " " + params.LameParams;
    // The input kind decides: MPEG audio is always decoded, with the decoding parameters
    // alone.
    if (decoding)
        parameters = sources.decodingParams();
    return parameters;
}

BatchConversion::Command BatchConversion::CommandFor(const TParamsRec& params,
                                                     const BatchSources& sources,
                                                     const std::string& written) {
    Command command;
    command.input = params.FileIn;
    const std::string kind = ExtNoDot(command.input);
    const bool encodable = IsEncodableExt(kind);
    const bool decoding = IsMpegAudioExt(kind);
    command.output = OutputPath(params, encodable);
    const bool presetFileExists =
        params.bPresetFile &&
        fileExists(CompletePresetFileName(params.PresetFileName, sources.presetsFolder));
    command.arguments =
        ConsoleArguments::split(Parameters(params, encodable, decoding, presetFileExists, sources));
    // The two paths go in as whole arguments after everything else, whatever the
    // parameter text holds. The kinds the encoder cannot open come through the decoder.
    const bool throughDecoder = IsDecoderInputExt(kind);
    if (throughDecoder)
        command.decoderArguments = ConsoleArguments::decoderArguments(command.input);
    for (auto& path : ConsoleArguments::withFiles(std::string(ConsoleArguments::InputPlaceholder) +
                                                      " " + ConsoleArguments::OutputPlaceholder,
                                                  throughDecoder ? ConsoleArguments::StandardInput
                                                                 : command.input,
                                                  written.empty() ? command.output : written))
        command.arguments.push_back(std::move(path));
    // The priority applies wherever the parameters come from the settings: a decoding, or
    // an encoding with the settings file named by "-PF".
    const bool fromSettings = decoding || (encodable && presetFileExists);
    if (fromSettings && sources.niceValue)
        command.niceValue = sources.niceValue(decoding);
    return command;
}

ConsoleRunner::Started BatchConversion::Start(const Command& command, const BatchSources& sources) {
    if (command.decoderArguments.empty())
        return ConsoleRunner::Start(sources.lamePath, command.arguments, command.niceValue);
    return ConsoleRunner::StartPipeline({sources.decoderPath, command.decoderArguments},
                                        sources.lamePath, command.arguments, command.niceValue);
}

std::unique_ptr<BatchHeadStart> BatchConversion::StartEarly(const TParamsRec& params,
                                                            const BatchSources& sources) {
    const Command planned = CommandFor(params, sources);
    if (isBlankOnly(planned.input) || !fileExists(planned.input) ||
        SameFile(planned.input, planned.output) ||
        (PartialOutput::nameTaken(planned.output) && !params.bOverwrite))
        return nullptr;
    createFolderOf(planned.output);
    const std::string partial = PartialOutput::reserve(planned.output);
    Command command = CommandFor(params, sources, partial);
    try {
        ConsoleRunner::Started started = Start(command, sources);
        return std::make_unique<BatchHeadStart>(std::move(command), partial, std::move(started),
                                                sources.tickCount());
    } catch (const std::exception&) {
        PartialOutput::discard(partial);
        return nullptr;
    }
}

JobRunner::Options BatchConversion::options() const {
    JobRunner::Options options;
    options.chOverwrite = m_params.bOverwrite;
    options.chDeleteInput = false;
    options.chRemoveFromList = false;
    options.chAddId3Tag = true;
    options.chTagFromSource = true;
    options.chClose = false;
    options.bAutoCloseProgressWindow = false;
    options.countInCaption = false;
    return options;
}

void BatchConversion::start() {
    // A script that passes an empty name ("brevlin -b \"$f\"" with $f unset) must see a
    // failure, and nothing may be made for it.
    if (isBlankOnly(m_params.FileIn)) {
        m_errors.ClearErrors();
        m_errors.AddError(m_lang.GetLangStr("MAIN", "NoInputFile", "No input file was named"),
                          Module, Function);
        m_status = 1;
        runFinished();
        return;
    }
    const Command command = CommandFor(m_params, m_sources);
    ConversionFile file;
    file.fileNo = 1;
    file.input = command.input;
    file.output = command.output;
    file.decoding = IsMpegAudioExt(ExtNoDot(command.input));
    file.makeFolder = true;
    // The elapsed time counts from the encoder's start.
    if (m_headStart)
        m_runner.startedAt(static_cast<std::int64_t>(m_headStart->startTick()));
    m_runner.runFiles({file});
}

void BatchConversion::abort() {
    m_state.bAbort = true;
    m_pool.stopAll();
}

void BatchConversion::setResultCode(int, const std::string& code) {
    m_status = static_cast<int>(std::min<unsigned long>(std::stoul(code), 255));
}

JobEncoder::Started BatchConversion::startEncoder(const ConversionFile&,
                                                  const std::string& partialOutput,
                                                  JobEncoder::Listener& listener) {
    m_listener = &listener;
    // An encoder started early was started only where no question was to be asked.
    if (m_headStart) {
        const std::string early = m_headStart->partialOutput();
        if (std::optional<ConsoleRunner::Started> started =
                m_headStart->take(CommandFor(m_params, m_sources, early))) {
            m_niceRefused = started->child->niceRefused();
            const int job = m_pool.adopt(std::move(*started), &m_state.OutputLines, decoderName());
            m_pool.showPathAs(job, early, CommandFor(m_params, m_sources).output);
            return {job, early};
        }
    }
    const Command command = CommandFor(m_params, m_sources, partialOutput);
    const int job = m_pool.adopt(Start(command, m_sources), &m_state.OutputLines, decoderName());
    m_niceRefused = m_pool.niceRefused();
    m_pool.showPathAs(job, partialOutput, command.output);
    return {job, partialOutput};
}

std::string BatchConversion::decoderName() const {
    return nameOf(m_sources.decoderPath);
}

void BatchConversion::stopEncoders() {
    m_pool.stopAll();
}

// The run's one encoder wrote the output lines, and they stay until the run ends.
std::vector<std::string> BatchConversion::lastLines(int, std::size_t count) const {
    std::vector<std::string> lines;
    const std::vector<std::string>& output = m_state.OutputLines;
    for (auto line = output.rbegin(); line != output.rend() && lines.size() < count; ++line)
        if (!isBlankOnly(*line))
            lines.insert(lines.begin(), *line);
    return lines;
}

bool BatchConversion::abortRequested() const {
    return m_state.bAbort;
}

bool BatchConversion::abortAfterCurrentRequested() const {
    return m_state.bAbortAfterCurrent;
}

void BatchConversion::askOverwrite(const std::string& message,
                                   std::function<void(QueryAnswer)> answered) {
    m_view.askOverwrite(message, [this, answered = std::move(answered)](QueryAnswer answer) {
        // A termination while the question was open is an abort: nothing is converted.
        if (m_state.bAbort)
            m_status = 1;
        answered(answer);
    });
}

void BatchConversion::addLine(const std::string& line) {
    m_view.addLogLine(line);
}

void BatchConversion::appendToLastLine(const std::string& text) {
    m_view.appendToLastLogLine(text);
}

void BatchConversion::clearErrors() {
    m_errors.ClearErrors();
}

void BatchConversion::addError(const std::string& message, const std::string& module,
                               const std::string& function) {
    m_errors.AddError(message, module, function);
}

int BatchConversion::errorCount() const {
    return m_errors.ErrorCount();
}

void BatchConversion::encoderNotStarted(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        m_errors.AddError(error.what(), Module, Function);
    }
    m_status = 1;
}

bool BatchConversion::tagsKind(const std::string& input) const {
    return IsTaggedSourceExt(ExtNoDot(input));
}

bool BatchConversion::wantsTag(const TTagRec& sourceTags) const {
    return !TagFields::IsEmpty(sourceTags);
}

bool BatchConversion::addTag(const std::string& partialOutput, const std::string&, int, bool, int,
                             const TTagRec& sourceTags) {
    // The file the encoder wrote is the file tagged, byte for byte: a name is never
    // unquoted on the way.
    return TagWriter::WriteID3Tag(partialOutput, sourceTags, false);
}

void BatchConversion::beginRun(bool, int) {
    m_errors.ClearErrors();
    m_state.CurrentFileNo = 1;
    m_state.FileCount = 0;
    m_state.bAbort = false;
    m_state.bAbortAfterCurrent = false;
    m_view.prepare();
}

void BatchConversion::setBusy(bool busy) {
    m_state.bConverting = busy;
}

void BatchConversion::setCurrentFile(int, bool decoding) {
    m_state.bDecoding = decoding;
}

void BatchConversion::setFileCaption(const std::string& caption) {
    m_view.setCaption(caption);
}

void BatchConversion::clearOutputLines() {
    m_state.OutputLines.clear();
    m_state.LineCount = 0;
}

void BatchConversion::endRun(const std::string& closeCaption) {
    if (m_niceRefused && m_sources.priorityNote)
        m_view.addLogLine(m_sources.priorityNote(m_lang));
    m_view.setAbortCaption(closeCaption);
}

// The error log is saved once every entry of the run is in, a failed start's included.
void BatchConversion::runFinished() {
    if (m_errors.bSaveErrorLog)
        m_errors.SaveErrorLog();
    m_view.finished(m_status);
}

void BatchConversion::encoderLine(int, const std::string& line) {
    m_view.encoderLine(line);
}

void BatchConversion::encoderEnded(int job, std::uint32_t exitCode) {
    if (m_listener)
        m_listener->encoderEnded(job, exitCode);
}
