#pragma once

#include <cstdio>
#include <string>

class LangIni;
class ProgramArguments;

// The switches that print something and end the program before anything else runs:
// "--help" (or "-h") prints the usage, "--version" the versions of the program and of
// the encoder and libraries it uses, and any other word of two dashes is an error with
// status 2. They need no display, take no instance lock and never reach a running
// instance. The value of a switch that takes one ("-LP --tt") is no switch, and single-
// dash words other than "-h" keep their meaning (switch or file name).
class HelpAndVersion {
public:
    enum class Request { None, Help, Version, UnknownSwitch };
    static constexpr int UnknownSwitchStatus = 2;

    explicit HelpAndVersion(const ProgramArguments& arguments);

    // An unknown two-dash word wins over "--help", which wins over "--version".
    Request request() const { return m_request; }
    const std::string& unknownSwitch() const { return m_unknownSwitch; }

    // Prints what was asked to out (the error to err) and gives the exit status.
    // dataFolder is where this copy writes its settings; lamePath the encoder it runs.
    int print(const LangIni& lang, const std::string& dataFolder, const std::string& lamePath,
              std::FILE* out, std::FILE* err) const;

    static std::string usage(const LangIni& lang, const std::string& dataFolder);
    // The program's title and one line each for LAME, id3lib, TagLib and Qt.
    static std::string versions(const LangIni& lang, const std::string& lamePath);

private:
    Request m_request = Request::None;
    std::string m_unknownSwitch;
};
