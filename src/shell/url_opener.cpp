/*
 * Trims spaces, tabs and line breaks from both ends of an address before it is handed to the
 * virtual open.
 */
#include "shell/url_opener.h"

std::string UrlOpener::cleaned(const std::string& address) {
    const auto first = address.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = address.find_last_not_of(" \t\r\n");
    return address.substr(first, last - first + 1);
}

void UrlOpener::openTrimmed(const std::string& address) {
    const std::string clean = cleaned(address);
    if (!clean.empty())
        open(clean);
}
