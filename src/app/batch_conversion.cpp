#include "app/batch_conversion.h"

#include "app/batch_head_start.h"
#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "engine/error_log.h"
#include "engine/run_state.h"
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
#include "util/program_paths.h"

#include <algorithm>
#include <filesystem>

namespace {

const char* const Module = "Main";
const char* const Function = "Encoding";

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool sameFile(const std::string& first, const std::string& second) {
    std::error_code error;
    if (std::filesystem::equivalent(first, second, error))
        return true;
    const auto normal = [](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::absolute(path, ignored).lexically_normal();
    };
    return normal(first) == normal(second);
}

void createFolderOf(const std::string& path) {
    const std::string folder = ProgramPaths::folderOf(path);
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::create_directories(folder, ignored);
}

std::string withExtension(const std::string& path, const std::string& extension) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

bool isBlankOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string caption(const char* key, const char* defaultText) {
    return GetLangStr("MAIN", key, defaultText);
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
    sources.priorityNote = [settings] { return PriorityNotRaisedNote(settings->settings()); };
    return sources;
}

BatchSources BatchSources::fromProgramFiles(const ProgramPaths& paths) {
    auto settings = std::make_shared<LameSettingsModel>();
    if (ProgramSettings::isExistingFile(paths.lastSettingsFile()))
        settings->LoadLameSettings(paths.lastSettingsFile());
    // A batch run queues no names: parsing only fills the record and loads "-PF".
    ParseProgramParams(paths.presetsFolder(), *settings, [](const std::string&) {});
    const std::string lamePath =
        ProgramSettings::lamePath(IniFile(paths.settingsFile()), paths.defaultLamePath());
    return fromSettings(std::move(settings), lamePath, paths.presetsFolder());
}

BatchConversion::BatchConversion(TParamsRec params, BatchSources sources, RunState& state,
                                 ErrorLog& errors, BatchView& view, ConsoleLineSink* lineSink,
                                 BatchHeadStart* headStart)
    : m_params(std::move(params)), m_sources(std::move(sources)), m_state(state), m_errors(errors),
      m_view(view), m_lineSink(lineSink), m_headStart(headStart) {}

bool BatchConversion::Command::operator==(const Command& other) const {
    return input == other.input && output == other.output && arguments == other.arguments &&
           niceValue == other.niceValue;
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
                                                     const BatchSources& sources) {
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
    // parameter text holds.
    for (auto& path : ConsoleArguments::withFiles(std::string(ConsoleArguments::InputPlaceholder) +
                                                      " " + ConsoleArguments::OutputPlaceholder,
                                                  command.input, command.output))
        command.arguments.push_back(std::move(path));
    // The priority applies wherever the parameters come from the settings: a decoding, or
    // an encoding with the settings file named by "-PF".
    const bool fromSettings = decoding || (encodable && presetFileExists);
    if (fromSettings && sources.niceValue)
        command.niceValue = sources.niceValue(decoding);
    return command;
}

std::unique_ptr<BatchHeadStart> BatchConversion::StartEarly(const TParamsRec& params,
                                                            const BatchSources& sources) {
    Command command = CommandFor(params, sources);
    if (!fileExists(command.input) || sameFile(command.input, command.output) ||
        (fileExists(command.output) && !params.bOverwrite))
        return nullptr;
    createFolderOf(command.output);
    try {
        ConsoleRunner runner;
        runner.setNiceValue(command.niceValue);
        ConsoleRunner::Started started = runner.Start(sources.lamePath, command.arguments);
        return std::make_unique<BatchHeadStart>(std::move(command), std::move(started),
                                                sources.tickCount());
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<ConsoleRunner::Started> BatchConversion::takeHeadStart(const Command& command) {
    if (!m_headStart)
        return std::nullopt;
    // The elapsed time counts from the encoder's start.
    m_start = std::min(m_start, m_headStart->startTick());
    return m_headStart->take(command);
}

int BatchConversion::run() {
    m_errors.ClearErrors();
    m_state.CurrentFileNo = 1;
    m_state.FileCount = 0;
    m_state.bAbort = false;
    m_state.bAbortAfterCurrent = false;
    m_state.bConverting = true;
    m_view.prepare();
    m_start = m_sources.tickCount();

    std::uint32_t exitCode = 0;
    bool encoderRan = false;
    convert(exitCode, encoderRan);
    finish(exitCode, encoderRan);
    m_state.bConverting = false;
    return static_cast<int>(std::min<std::uint32_t>(exitCode, 255));
}

void BatchConversion::convert(std::uint32_t& exitCode, bool& encoderRan) {
    const Command command = CommandFor(m_params, m_sources);
    m_input = command.input;
    m_output = command.output;
    const std::string kind = ExtNoDot(m_input);
    m_state.bDecoding = IsMpegAudioExt(kind);

    if (!fileExists(m_input))
        m_errors.AddError(
            GetLangStrFmt("MAIN", "FileNotExists", R"(File "%s" does not exists!)", m_input),
            Module, Function);
    createFolderOf(m_output);

    // Writing the output would destroy the input before the encoder has read it.
    if (sameFile(m_input, m_output)) {
        m_errors.AddError(GetLangStrFmt("MAIN", "InputIsOutput",
                                        R"(Input and output are the same file: "%s")", m_input),
                          Module, Function);
        exitCode = 1;
        return;
    }
    // An encoder started early was started only where no question was to be asked.
    std::optional<ConsoleRunner::Started> started = takeHeadStart(command);
    if (!started && fileExists(m_output) && !m_params.bOverwrite) {
        const int answer = m_view.askOverwrite(
            GetLangStrFmt("MAIN", "OverwritePrompt",
                          R"(File "%s" already exists!\nDo you wish to overwrite it?)", m_output));
        // A termination while the question was open is an abort: nothing is converted.
        if (m_state.bAbort)
            exitCode = 1;
        if (m_state.bAbort || (answer != QueryYes && answer != QueryYesToAll))
            return;
    }

    m_view.setCaption(m_state.bDecoding ? caption("Decoding", "Decoding...")
                                        : caption("Encoding", "Encoding..."));
    m_state.OutputLines.clear();
    m_state.LineCount = 0;
    try {
        ConsoleRunner runner(m_sources.exitWait);
        runner.setNiceValue(command.niceValue);
        if (!started)
            started = runner.Start(m_sources.lamePath, command.arguments);
        exitCode = runner.Finish(*started, &m_state.OutputLines, m_lineSink);
        encoderRan = true;
        if (started->child->niceRefused() && m_sources.priorityNote)
            m_view.addLogLine(m_sources.priorityNote());
    } catch (const std::exception& error) {
        m_errors.AddError(error.what(), Module, Function);
        exitCode = 1;
        return;
    }
    if (exitCode == 0) {
        m_view.addLogLine("OK");
        if (IsTaggedSourceExt(kind))
            addSourceTags();
    } else if (!m_state.bAbort) {
        const std::string text = caption("Error", "Error!");
        m_view.addLogLine(text);
        m_errors.AddError(text + "\n" + caption("ReturnedValue", "Returned value :") +
                              std::to_string(exitCode),
                          Module, Function);
    }
}

// A batch run has no tag page: the tags and the cover of a FLAC or Ogg file are the MP3's
// tags. A file whose tags cannot be read keeps its converted MP3, untagged.
void BatchConversion::addSourceTags() {
    std::vector<std::string> repaired;
    std::optional<TTagRec> tags = SourceTagReader::Read(m_input, &repaired);
    if (!tags) {
        m_errors.AddError(GetLangStrFmt("MAIN", "SourceTagsUnreadable",
                                        R"(Cannot read the tags of "%s")", m_input),
                          Module, Function);
        return;
    }
    if (!repaired.empty())
        m_errors.AddError(
            GetLangStrFmt(
                "MAIN", "SourceTagsRepaired",
                R"(Some tags of "%s" are not valid UTF-8; they were repaired or left out)",
                m_input),
            Module, Function);
    if (TagFields::IsEmpty(*tags))
        return;
    const bool tagged = TagWriter::AddTag(m_output, 0, 0, *tags, false, {false, false, {}});
    m_view.addLogLine(caption("AddingTag", "Adding ID3v2 Tag...") + " " +
                      (tagged ? std::string("OK") : caption("Error", "Error")));
}

void BatchConversion::finish(std::uint32_t exitCode, bool encoderRan) {
    m_view.setAbortCaption(caption("Close", "Close"));
    m_view.addLogLine(std::string(56, '/'));
    if (m_state.bAbort || m_state.bAbortAfterCurrent) {
        m_view.addLogLine(caption("OperationAborted", "Operation aborted by user!"));
    } else {
        m_view.addLogLine(caption("ElapsedTime", "Elapsed time :") + " " +
                          FormatElapsed(m_sources.tickCount() - m_start, true));
        m_view.addLogLine(caption("Done", "Done"));
    }
    // Only a file the encoder wrote is removed: after a refusal the output is either the
    // input itself or a file the encoder never touched.
    if (exitCode != 0 && encoderRan)
        DeleteFileForced(m_output);
    if (m_errors.bSaveErrorLog)
        m_errors.SaveErrorLog();
}
