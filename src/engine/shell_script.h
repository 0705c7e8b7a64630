#pragma once

#include "engine/bat_script.h"

#include <string>
#include <vector>

// The POSIX shell form of an exported conversion. Each call hands the encoder exactly the
// argument vector the program's runner would (the parameter text split the same way, the
// paths put in as whole arguments, "./" before a relative path starting with "-"), and
// every word is single-quoted, so no file name can run a command, expand a variable or
// become a switch of the encoder. A folder a call needs below the output folder is made
// before it.
class ShellScript {
public:
    // The parameter texts still hold their placeholders.
    ShellScript(std::string lamePath, std::string encodingParams, std::string decodingParams,
                std::vector<ScriptCall> calls);

    std::string text() const;

    // A word as one single-quoted shell word: "it's" becomes 'it'\''s'.
    static std::string quote(const std::string& word);

private:
    std::string m_lamePath;
    std::string m_encodingParams;
    std::string m_decodingParams;
    std::vector<ScriptCall> m_calls;
};
