#pragma once

#include <string>

// Opens a document or an address in the program the desktop associates with it.
// Failures are not reported.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& address) = 0;

    // A link's address as it is opened: trimmed; empty means nothing is opened.
    static std::string cleaned(const std::string& address);
    // Trims the address and opens it unless it is empty.
    void openTrimmed(const std::string& address);
};
