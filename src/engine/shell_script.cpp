/*
 * Writes a shell script that repeats an export's conversions. It sets the program variables, makes
 * each needed output folder once, then writes one encoder line per call, with a decoder piped in
 * front when the call needs one.
 */
#include "engine/shell_script.h"

#include "engine/encoder_command_builder.h"

#include <algorithm>
#include <set>

ShellScript::ShellScript(std::string lamePath, std::string decoderPath, std::string encodingParams,
                         std::string decodingParams, std::vector<ScriptCall> calls)
    : m_lamePath(std::move(lamePath)), m_decoderPath(std::move(decoderPath)),
      m_encodingParams(std::move(encodingParams)), m_decodingParams(std::move(decodingParams)),
      m_calls(std::move(calls)) {}

std::string ShellScript::quote(const std::string& word) {
    std::string quoted = "'";
    // Each single quote closes the quoted run, adds an escaped quote and reopens the run.
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ShellScript::text() const {
    std::string script = "#!/bin/sh\n"
                         "# Converts the files that were selected in Brevlin, with the LAME "
                         "settings of that moment.\n"
                         "LameExe=" +
                         quote(m_lamePath) + "\n";
    // The decoder variable is written only when some call goes through the decoder.
    const bool decoderUsed = std::any_of(
        m_calls.begin(), m_calls.end(), [](const ScriptCall& call) { return call.throughDecoder; });
    if (decoderUsed)
        script += "DecodeExe=" + quote(m_decoderPath) + "\n";
    script += "\n";
    std::set<std::string> made;
    for (const auto& call : m_calls) {
        // Each distinct folder is made once, before its first call; "--" keeps a folder starting
        // with "-" from being read as an option.
        if (!call.folder.empty() && made.insert(call.folder).second)
            script += "mkdir -p -- " + quote(call.folder) + "\n";
        // Encoding calls use the encoding parameters, and every other call uses the decoding ones.
        EncoderCommandBuilder builder(m_lamePath,
                                      call.encode ? m_encodingParams : m_decodingParams);
        builder.setDecoder(m_decoderPath);
        // The programs are named by the script's variables.
        const EncoderCommand command = builder.command(call.input, call.output);
        // The decoder writes to the pipe, and the encoder line that follows reads from it.
        if (command.decoder) {
            script += "\"$DecodeExe\"";
            for (const auto& word : command.decoder->arguments)
                script += " " + quote(word);
            script += " | ";
        }
        script += "\"$LameExe\"";
        for (const auto& word : command.arguments)
            script += " " + quote(word);
        script += "\n";
    }
    return script;
}
