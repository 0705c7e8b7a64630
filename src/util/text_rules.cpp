/*
 * Small string helpers for joining lines, testing a suffix and expanding line breaks and %s
 * placeholders in captions.
 */
#include "util/text_rules.h"

std::string joinLines(const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string text;
    for (const auto& line : lines)
        text += line + lineEnd;
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string expandLineBreaks(std::string text) {
    // Searching again from at + 1 skips the newline just inserted, so "a\\nb" becomes "a", a line
    // break, and "b".
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

std::string substituteArgument(std::string format, const std::string& argument) {
    const auto at = format.find("%s");
    if (at != std::string::npos)
        format.replace(at, 2, argument);
    return format;
}

std::string substituteArguments(std::string format, const std::vector<std::string>& arguments) {
    std::size_t at = 0;
    for (const std::string& argument : arguments) {
        at = format.find("%s", at);
        if (at == std::string::npos)
            break;
        format.replace(at, 2, argument);
        // Searching resumes after the inserted argument, so a "%s" inside an argument is never
        // replaced: "%s-%s" with "%s" and "x" gives "%s-x".
        at += argument.size();
    }
    return format;
}
