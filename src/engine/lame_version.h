#pragma once

#include <string>

// What the encoder says of itself.
class LameVersion {
public:
    // How long the encoder may take to answer.
    static constexpr int TimeoutMs = 5000;

    // The first line "<lamePath> --version" prints, for example "LAME 64bits version
    // 3.100 (http://lame.sf.net)"; "" when it cannot be run or prints nothing in time.
    static std::string firstLine(const std::string& lamePath);
};
