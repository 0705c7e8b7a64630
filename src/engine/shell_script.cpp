#include "engine/shell_script.h"

#include "engine/console_arguments.h"

#include <set>

ShellScript::ShellScript(std::string lamePath, std::string encodingParams,
                         std::string decodingParams, std::vector<ScriptCall> calls)
    : m_lamePath(std::move(lamePath)), m_encodingParams(std::move(encodingParams)),
      m_decodingParams(std::move(decodingParams)), m_calls(std::move(calls)) {}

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
                         quote(m_lamePath) + "\n\n";
    std::set<std::string> made;
    for (const auto& call : m_calls) {
        if (!call.folder.empty() && made.insert(call.folder).second)
            script += "mkdir -p -- " + quote(call.folder) + "\n";
        script += "\"$LameExe\"";
        const std::string& params = call.encode ? m_encodingParams : m_decodingParams;
        for (const auto& word : ConsoleArguments::withFiles(params, call.input, call.output))
            script += " " + quote(word);
        script += "\n";
    }
    return script;
}
