#include "engine/shell_script.h"

#include "engine/console_arguments.h"

#include <algorithm>
#include <set>

ShellScript::ShellScript(std::string lamePath, std::string decoderPath, std::string encodingParams,
                         std::string decodingParams, std::vector<ScriptCall> calls)
    : m_lamePath(std::move(lamePath)), m_decoderPath(std::move(decoderPath)),
      m_encodingParams(std::move(encodingParams)), m_decodingParams(std::move(decodingParams)),
      m_calls(std::move(calls)) {}

std::string ShellScript::quote(const std::string& word) {
    std::string quoted = "'";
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
    const bool decoderUsed = std::any_of(
        m_calls.begin(), m_calls.end(), [](const ScriptCall& call) { return call.throughDecoder; });
    if (decoderUsed)
        script += "DecodeExe=" + quote(m_decoderPath) + "\n";
    script += "\n";
    std::set<std::string> made;
    for (const auto& call : m_calls) {
        if (!call.folder.empty() && made.insert(call.folder).second)
            script += "mkdir -p -- " + quote(call.folder) + "\n";
        const std::string& params = call.encode ? m_encodingParams : m_decodingParams;
        std::vector<std::string> words;
        if (call.throughDecoder) {
            script += "\"$DecodeExe\"";
            for (const auto& word : ConsoleArguments::decoderArguments(call.input))
                script += " " + quote(word);
            script += " | ";
            words = ConsoleArguments::withStandardInput(params, call.output);
        } else {
            words = ConsoleArguments::withFiles(params, call.input, call.output);
        }
        script += "\"$LameExe\"";
        for (const auto& word : words)
            script += " " + quote(word);
        script += "\n";
    }
    return script;
}
