/*
 * Turns a parameter text into an argument list and puts file paths in place of the first input and
 * output placeholders. split() breaks the text into arguments, and findFirst() locates each
 * placeholder before any replacement. replaceAt() then substitutes a path, with asArgument()
 * guarding paths that start with "-".
 */
#include "engine/console_arguments.h"

#include <cstring>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Records where a placeholder was found, as the argument index and the offset within it; both are
// npos when it was not found.
struct Spot {
    std::size_t argument = std::string::npos;
    std::size_t offset = std::string::npos;
    bool found() const { return argument != std::string::npos; }
};

// Only the first argument holding the placeholder is found, and only its first occurrence there;
// any later ones stay as written.
Spot findFirst(const std::vector<std::string>& arguments, const char* placeholder) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto offset = arguments[i].find(placeholder);
        if (offset != std::string::npos)
            return {i, offset};
    }
    return {};
}

// A path that would start the argument with "-" gets "./" in front so the program does not take it
// for an option, for example "-a.wav" becomes "./-a.wav". Inside an argument the path is left as
// it is.
std::string asArgument(const std::string& path, std::size_t offset) {
    return offset == 0 && !path.empty() && path[0] == '-' ? "./" + path : path;
}

void replaceAt(std::vector<std::string>& arguments, const Spot& spot, const char* placeholder,
               const std::string& path) {
    arguments[spot.argument].replace(spot.offset, std::strlen(placeholder),
                                     asArgument(path, spot.offset));
}

} // namespace

std::vector<std::string> ConsoleArguments::withStandardInput(const std::string& text,
                                                             const std::string& outputPath) {
    return withFiles(text, StandardInput, outputPath);
}

std::vector<std::string> ConsoleArguments::decoderArguments(const std::string& inputPath) {
    // The decoder's arguments come from the input placeholder alone, with an empty output path.
    return withFiles(InputPlaceholder, inputPath, {});
}

// Quotes toggle quoting and are dropped, and blanks split arguments only outside quotes. A quote
// also starts an argument, so "" gives an empty argument and a"b c" gives ab c. An unclosed quote
// runs to the end of the text.
std::vector<std::string> ConsoleArguments::split(const std::string& text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (isBlank(c) && !quoted) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

std::vector<std::string> ConsoleArguments::withFiles(const std::string& text,
                                                     const std::string& inputPath,
                                                     const std::string& outputPath) {
    std::vector<std::string> arguments = split(text);
    // Both spots are found before either path goes in, so a path that itself holds a
    // placeholder's text is never touched.
    const Spot input = findFirst(arguments, InputPlaceholder);
    const Spot output = findFirst(arguments, OutputPlaceholder);
    // For example, take input at offset 0 and output at offset 10 of one argument. Replacing the
    // input first with a path longer than its placeholder would shift the output's text past
    // offset 10.
    const bool outputFirst = input.found() && output.found() && output.argument == input.argument &&
                             output.offset > input.offset;
    // Within one argument the later spot is replaced first, so the earlier offset holds.
    if (outputFirst)
        replaceAt(arguments, output, OutputPlaceholder, outputPath);
    if (input.found())
        replaceAt(arguments, input, InputPlaceholder, inputPath);
    if (output.found() && !outputFirst)
        replaceAt(arguments, output, OutputPlaceholder, outputPath);
    return arguments;
}
