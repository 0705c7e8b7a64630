/*
 * Small string helpers for paths, quotes and elapsed times, plus a delete whose result is ignored.
 */
#include "util/conversion_routines.h"

#include <cstdio>
#include <unistd.h>

std::string ExtNoDot(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.d/file" gives empty. "song." gives
    // empty too, and ".bashrc" gives "bashrc".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

std::string StripQuotes(const std::string& text) {
    std::string result = text;
    // A text that is one double quote alone is emptied by this step, so the second test finds
    // nothing and the result is empty.
    if (!result.empty() && result.front() == '"')
        result.erase(0, 1);
    if (!result.empty() && result.back() == '"')
        result.pop_back();
    return result;
}

std::string WithoutWrappingQuotes(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

void DeleteFileForced(const std::string& path) {
    // A file's own mode never stands in the way of deleting it here, so nothing is made
    // writable first: a failed delete leaves every mode as it was.
    ::unlink(path.c_str());
}

std::string FormatElapsed(std::uint64_t milliseconds, bool dropZeroHours) {
    const auto hours = milliseconds / 3600000;
    const auto minutes = milliseconds % 3600000 / 60000;
    const auto seconds = milliseconds % 60000 / 1000;
    // Each part is truncated, never rounded: 999 milliseconds give "00:00:00.9". Hours above 99
    // simply print wider.
    const auto tenths = milliseconds % 1000 / 100;
    char text[48];
    std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu.%llu",
                  static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes),
                  static_cast<unsigned long long>(seconds),
                  static_cast<unsigned long long>(tenths));
    const std::string result = text;
    return dropZeroHours && result.compare(0, 3, "00:") == 0 ? result.substr(3) : result;
}
