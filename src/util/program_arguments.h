#pragma once

#include <string>
#include <vector>

// The program's command line as the exact bytes it was given (argument 0 is the
// program itself). The program's entry makes it and hands it to the command-line parser.
class ProgramArguments {
public:
    ProgramArguments() = default;
    explicit ProgramArguments(std::vector<std::string> arguments);
    static ProgramArguments fromMain(int argc, char** argv);

    const std::vector<std::string>& all() const { return m_arguments; }
    // The number of arguments after the program itself.
    std::size_t count() const { return m_arguments.empty() ? 0 : m_arguments.size() - 1; }
    // Argument index (1-based), or "" when there is none.
    std::string at(std::size_t index) const;

    // Whether one of the arguments 1..N equals the switch as a whole, ignoring letter
    // case: "-bx" does not match "-b".
    bool IsParamPresent(const std::string& switchText) const;

private:
    std::vector<std::string> m_arguments;
};
