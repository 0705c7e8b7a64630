#include "engine/shell_script.h"

ShellScript::ShellScript(std::string lamePath, const std::string& encodingParams,
                         const std::string& decodingParams, std::vector<ScriptCall> calls)
    : m_lamePath(std::move(lamePath)), m_encodeWords(splitParams(encodingParams)),
      m_decodeWords(splitParams(decodingParams)), m_calls(std::move(calls)) {}

std::string ShellScript::quote(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ShellScript::safePath(const std::string& path) {
    return !path.empty() && path.front() == '-' ? "./" + path : path;
}

std::vector<std::string> ShellScript::splitParams(const std::string& params) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : params) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::string ShellScript::function(const std::string& name, const std::vector<std::string>& words) {
    std::string line = name + "() {\n    \"$LameExe\"";
    for (const auto& word : words)
        line += " " + quote(word);
    return line + " \"$1\" \"$2\"\n}\n";
}

std::string ShellScript::text() const {
    std::string script = "#!/bin/sh\n"
                         "# Converts the files that were selected in Brevlin, with the LAME "
                         "settings of that moment.\n"
                         "LameExe=" +
                         quote(m_lamePath) + "\n\n" + function("decode", m_decodeWords) + "\n" +
                         function("encode", m_encodeWords) + "\n";
    for (const auto& call : m_calls)
        script += std::string(call.encode ? "encode " : "decode ") + quote(safePath(call.input)) +
                  " " + quote(safePath(call.output)) + "\n";
    return script;
}
