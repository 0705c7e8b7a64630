#include "engine/bat_script.h"

#include "engine/encoder_command_builder.h"
#include "engine/shell_script.h"
#include "util/case_insensitive.h"
#include "util/path_text.h"
#include "util/safe_file_writer.h"
#include "util/text_rules.h"
#include "util/trim_blanks.h"

namespace {

// The output folder as typed: one trailing "/", then a trailing "/." dropped, blanks
// trimmed. An empty folder stays empty, so the output lands in the root folder.
std::string cleanedFolder(std::string folder) {
    if (endsWith(folder, "/"))
        folder.pop_back();
    if (endsWith(folder, "/."))
        folder.resize(folder.size() - 2);
    return TrimBlanks(folder);
}

} // namespace

BatScript::BatScript(ScriptInput input) : m_input(std::move(input)) {}

std::string BatScript::withoutPlaceholders(const std::string& params) {
    std::string text = params;
    const auto at = text.find(PlaceholderPair);
    if (at != std::string::npos)
        text.erase(at, std::char_traits<char>::length(PlaceholderPair));
    return text;
}

bool BatScript::isShellScriptName(const std::string& path) {
    return path.size() >= 3 && equalsNoCase(path.substr(path.size() - 3), ".sh");
}

std::vector<ScriptCall> BatScript::calls() const {
    const OutputPlan plan(m_input.options, OutputPlan::rowsOf(m_input.rows), false, m_input.tags);
    const std::string outputFolder = cleanedFolder(m_input.options.outputFolder);
    const bool belowOutputFolder = !m_input.options.outputBesideInput && !outputFolder.empty();
    std::vector<ScriptCall> result;
    for (std::size_t index = 0; index < m_input.rows.size(); ++index) {
        const FileListEntry& row = m_input.rows[index];
        if (!row.Selected)
            continue;
        const ConversionFile planned = plan.file(static_cast<int>(index));
        // Without a re-encode mode the MPEG audio rows are decoded, as in a run.
        ScriptCall call{!planned.decoding,
                        EncoderCommandBuilder::readsThroughDecoder(planned.input),
                        planned.input,
                        planned.output,
                        {}};
        // An empty output folder is the root folder here, where the run takes the input's.
        if (!m_input.options.outputBesideInput && outputFolder.empty())
            call.output = withExtension("/" + row.FileName, planned.decoding ? ".wav" : ".mp3");
        if (belowOutputFolder && folderOf(call.output) != outputFolder)
            call.folder = folderOf(call.output);
        result.push_back(call);
    }
    return result;
}

std::string BatScript::batText() const {
    // A bare encoder name means the copy in the program folder to the command interpreter.
    const std::string& lame = m_input.lamePath;
    const std::string lameExe =
        lame.find('/') == std::string::npos ? m_input.programFolder + "/" + lame : lame;
    std::string text = "@echo off\r\n"
                       "set DecodeParams=" +
                       withoutPlaceholders(m_input.windowsDecodingParams) +
                       "\r\n"
                       "set EncodeParams=" +
                       withoutPlaceholders(m_input.windowsEncodingParams) +
                       "\r\n"
                       "set LameExe=\"" +
                       lameExe + "\"\r\n\r\n";
    for (const auto& call : calls()) {
        if (call.throughDecoder)
            text += "rem " + substituteArgument(m_input.needsProgramNote, call.input) + "\r\n\r\n";
        else
            text += std::string("%LameExe% ") +
                    (call.encode ? "%EncodeParams%" : "%DecodeParams%") + " \"" + call.input +
                    "\" \"" + call.output + "\"\r\n\r\npause\r\n";
    }
    return text;
}

std::string BatScript::shellText() const {
    // A bare encoder name stays bare: the script finds it through PATH, as the program does.
    // Unlike the batch file, the paths take the placeholders' places, as in the program's
    // own runs.
    return ShellScript(m_input.lamePath, m_input.decoderPath, m_input.encodingParams,
                       m_input.decodingParams, calls())
        .text();
}

void BatScript::SaveBat(const std::string& path) const {
    const bool shell = isShellScriptName(path);
    const std::string text = shell ? shellText() : batText();
    if (SafeFileWriter::replace(
            path, text, shell ? SafeFileWriter::Mode::Executable : SafeFileWriter::Mode::Plain))
        throw ScriptWriteError(path);
}

ScriptWriteError::ScriptWriteError(const std::string& path)
    : std::runtime_error("Cannot create file \"" + path + "\"") {}
