#pragma once

#include "engine/bat_script.h"

#include <string>
#include <vector>

// The POSIX shell form of an exported conversion. Every word the script hands to the
// encoder is single-quoted, and a path that starts with "-" gets "./" in front, so no
// file name can run a command, expand a variable or become a switch of the encoder.
class ShellScript {
public:
    ShellScript(std::string lamePath, const std::string& encodingParams,
                const std::string& decodingParams, std::vector<ScriptCall> calls);

    std::string text() const;

    // A word as one single-quoted shell word: "it's" becomes 'it'\''s'.
    static std::string quote(const std::string& word);
    // A path that cannot be taken for a switch.
    static std::string safePath(const std::string& path);
    // Parameter text to argument words the way the program's runner splits it: blanks
    // separate, double quotes group and are removed.
    static std::vector<std::string> splitParams(const std::string& params);

private:
    static std::string function(const std::string& name, const std::vector<std::string>& words);

    std::string m_lamePath;
    std::vector<std::string> m_encodeWords;
    std::vector<std::string> m_decodeWords;
    std::vector<ScriptCall> m_calls;
};
