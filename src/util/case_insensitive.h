#pragma once

#include <string>

// Text comparisons and searches that ignore the letter case of ASCII letters, as the program's
// placeholders ("<FILENAME>", "<input_file>", ...) are matched.

// The position of the first occurrence of needle in text, or std::string::npos.
std::size_t findNoCase(const std::string& text, const std::string& needle);
// Replaces the first occurrence of needle in text; returns whether there was one.
bool replaceFirstNoCase(std::string& text, const std::string& needle,
                        const std::string& replacement);
// Whether a and b are equal when the case of ASCII letters is ignored (section, key and
// switch names, extensions).
bool equalsNoCase(const std::string& a, const std::string& b);
