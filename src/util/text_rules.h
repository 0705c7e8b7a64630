#pragma once

#include <string>
#include <vector>

// Small rules of text that several parts of the program share.

// Each line followed by lineEnd, as a text file holds them.
std::string joinLines(const std::vector<std::string>& lines, const std::string& lineEnd = "\n");
bool endsWith(const std::string& text, const std::string& tail);
// The two characters "\n" in a caption (as language files write a line break) become a
// line break.
std::string expandLineBreaks(std::string text);
// The first "%s" in format replaced by argument, taken as it is (a "%s" or "\n" inside
// the argument stays).
std::string substituteArgument(std::string format, const std::string& argument);
// Each "%s" in format replaced in turn by the next argument, each taken as it is; a "%s"
// without an argument stays.
std::string substituteArguments(std::string format, const std::vector<std::string>& arguments);
