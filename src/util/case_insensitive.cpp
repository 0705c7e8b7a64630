/*
 * Compares and searches byte strings with only A to Z folded to lower case; any other byte, UTF-8
 * included, must match exactly.
 */
#include "util/case_insensitive.h"

#include <algorithm>

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::size_t findNoCase(const std::string& text, const std::string& needle) {
    const auto at = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return lower(a) == lower(b); });
    // An empty needle matches at 0, even in an empty text where std::search returns the end. So
    // replaceFirstNoCase with an empty needle inserts the replacement at the front.
    return at == text.end() && !needle.empty() ? std::string::npos
                                               : static_cast<std::size_t>(at - text.begin());
}

bool replaceFirstNoCase(std::string& text, const std::string& needle,
                        const std::string& replacement) {
    const std::size_t at = findNoCase(text, needle);
    if (at == std::string::npos)
        return false;
    text.replace(at, needle.size(), replacement);
    return true;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}
