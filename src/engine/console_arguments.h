#pragma once

#include <string>
#include <vector>

// Turns the encoder's parameter text into an argument vector. The text is what the
// parameter builders produce and what the command-line view and scripts show; the
// child gets the vector, never a shell.
class ConsoleArguments {
public:
    static constexpr const char* InputPlaceholder = "<input_file>";
    static constexpr const char* OutputPlaceholder = "<output_file>";

    // Blanks (space, tab) separate arguments; double quotes group blanks into one
    // argument and are removed. "" gives an empty argument.
    static std::vector<std::string> split(const std::string& text);

    // Splits the text while the placeholders are still in it, then puts the paths in:
    // the first "<input_file>" becomes the input path and the first "<output_file>" the
    // output path (case-sensitive). A path is never split and never rescanned, so a name
    // with blanks, quotes, "$(...)" or any other bytes stays one argument. A relative
    // path beginning with "-" gets "./" in front, so it cannot be read as a switch.
    static std::vector<std::string> withFiles(const std::string& text, const std::string& inputPath,
                                              const std::string& outputPath);
    // As withFiles, the encoder reading its standard input in place of the input file.
    // The name is "/dev/stdin", not "-": the encoder shows no progress for "-".
    static std::vector<std::string> withStandardInput(const std::string& text,
                                                      const std::string& outputPath);
    static constexpr const char* StandardInput = "/dev/stdin";
    // The decoder's arguments: the input path alone, made safe like the encoder's.
    static std::vector<std::string> decoderArguments(const std::string& inputPath);
};
