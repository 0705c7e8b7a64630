#pragma once

#include "engine/encoder_command.h"

#include <optional>
#include <string>
#include <vector>

// The one rule by which every encoder start is made from a parameter text: the window's
// runs, the batch run and its early encoder, the exported shell script and the
// command-line view. It decides whether the input goes to the encoder directly or through
// the decoder, how the two paths go in, and the nice value the encoder starts with.
class EncoderCommandBuilder {
public:
    // How the input and output paths reach the encoder.
    enum class Paths {
        // In place of the first "<input_file>" and "<output_file>" of the parameter text
        // (ConsoleArguments::withFiles): the texts of the window's settings end with them.
        InPlaceholders,
        // As the last two arguments, whatever the parameter text holds: the batch run's
        // texts have no placeholders, and a user's text that names them keeps them.
        Appended,
    };

    EncoderCommandBuilder(std::string program, std::string parameters,
                          Paths paths = Paths::InPlaceholders);

    // The program the kinds the encoder cannot open are read through.
    void setDecoder(std::string decoderPath) { m_decoderPath = std::move(decoderPath); }
    // None: the encoder runs at this process's level.
    void setNiceValue(std::optional<int> niceValue) { m_niceValue = niceValue; }

    // Whether the encoder reads input as the decoder's WAV stream on its standard input.
    static bool readsThroughDecoder(const std::string& input);

    // The start of the encoder on input, writing output.
    EncoderCommand command(const std::string& input, const std::string& output) const;

    // The command as the command-line view shows it: the program as configured, one
    // blank, the parameter text with its placeholders.
    std::string text() const;
    // The pipeline the decoder's kinds are encoded with, in the same shape: the decoder
    // reading "<input_file>", the encoder reading its standard input.
    std::string pipelineText() const;

private:
    std::vector<std::string> arguments(const std::string& encoderInput,
                                       const std::string& output) const;
    std::string parametersWithPaths() const;

    std::string m_program;
    std::string m_parameters;
    Paths m_paths;
    std::string m_decoderPath;
    std::optional<int> m_niceValue;
};
