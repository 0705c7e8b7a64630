#pragma once

#include <string>

class LangIni;

// Whether the configured encoder can be run, by the same rules the console runner starts
// it with, and what to tell the user when it cannot: a start that would fail is said in
// plain words before anything runs.
class LameEncoderCheck {
public:
    // The full path the encoder runs from (a bare name is found through PATH), or "" when
    // there is no such program or it is not an executable program.
    static std::string runnablePath(const std::string& lamePath);
    // "" when the encoder can be run; otherwise the message (caption MAIN/LameNotRunnable)
    // that names the path and the fix: install the package, or give the path in the box.
    static std::string problemText(const LangIni& lang, const std::string& lamePath);
};
