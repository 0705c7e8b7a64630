/*
 * Keeps the command line's arguments and looks up switches among them, comparing whole arguments
 * with ASCII letter case ignored and never looking at argument 0.
 */
#include "util/program_arguments.h"

#include <algorithm>

namespace {

// Switches are ASCII, so ASCII letter case is enough; other bytes compare as they are.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    // The size test comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

ProgramArguments::ProgramArguments(std::vector<std::string> arguments)
    : m_arguments(std::move(arguments)) {}

ProgramArguments ProgramArguments::fromMain(int argc, char** argv) {
    return ProgramArguments(std::vector<std::string>(argv, argv + argc));
}

std::string ProgramArguments::at(std::size_t index) const {
    return index >= 1 && index < m_arguments.size() ? m_arguments[index] : std::string();
}

bool ProgramArguments::IsParamPresent(const std::string& switchText) const {
    return std::any_of(
        m_arguments.begin() + std::min<std::size_t>(1, m_arguments.size()), m_arguments.end(),
        [&](const std::string& argument) { return equalsIgnoringCase(argument, switchText); });
}
