#include "engine/encoder_command_builder.h"

#include "engine/console_arguments.h"
#include "filelist/file_kinds.h"

#include <cstring>

namespace {

std::string placeholderPair() {
    return std::string(ConsoleArguments::InputPlaceholder) + " " +
           ConsoleArguments::OutputPlaceholder;
}

} // namespace

EncoderCommandBuilder::EncoderCommandBuilder(std::string program, std::string parameters,
                                             Paths paths)
    : m_program(std::move(program)), m_parameters(std::move(parameters)), m_paths(paths) {}

bool EncoderCommandBuilder::readsThroughDecoder(const std::string& input) {
    return IsDecoderInputExt(KindOf(input));
}

EncoderCommand EncoderCommandBuilder::command(const std::string& input,
                                              const std::string& output) const {
    EncoderCommand command;
    command.program = m_program;
    command.niceValue = m_niceValue;
    if (readsThroughDecoder(input)) {
        command.decoder =
            ConsoleRunner::Decoder{m_decoderPath, ConsoleArguments::decoderArguments(input)};
        command.arguments = arguments(ConsoleArguments::StandardInput, output);
    } else {
        command.arguments = arguments(input, output);
    }
    return command;
}

// A path is never split or rescanned either way, and a relative one starting with "-"
// gets "./" in front. A text ending in the placeholders gives the vector its text before
// them gives with the paths appended, unless that part holds a placeholder of its own (the
// first one takes the path) or an unclosed quote (which takes in the paths).
std::vector<std::string> EncoderCommandBuilder::arguments(const std::string& encoderInput,
                                                          const std::string& output) const {
    if (m_paths == Paths::InPlaceholders)
        return ConsoleArguments::withFiles(m_parameters, encoderInput, output);
    std::vector<std::string> arguments = ConsoleArguments::split(m_parameters);
    for (auto& path : ConsoleArguments::withFiles(placeholderPair(), encoderInput, output))
        arguments.push_back(std::move(path));
    return arguments;
}

std::string EncoderCommandBuilder::parametersWithPaths() const {
    return m_paths == Paths::InPlaceholders ? m_parameters : m_parameters + " " + placeholderPair();
}

std::string EncoderCommandBuilder::text() const {
    return m_program + " " + parametersWithPaths();
}

std::string EncoderCommandBuilder::pipelineText() const {
    std::string piped = parametersWithPaths();
    const auto input = piped.find(ConsoleArguments::InputPlaceholder);
    if (input != std::string::npos)
        piped.replace(input, std::strlen(ConsoleArguments::InputPlaceholder),
                      ConsoleArguments::StandardInput);
    return m_decoderPath + " " + ConsoleArguments::InputPlaceholder + " | " + m_program + " " +
           piped;
}
