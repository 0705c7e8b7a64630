#pragma once

#include <functional>
#include <string>

// Opens a document or an address in the program the desktop associates with it.
// Failures are not reported, except to openOrReport's caller.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& address) = 0;
    // Opens a local document; failed runs, possibly later, when no program could show it.
    virtual void openOrReport(const std::string& path, std::function<void()> failed) {
        (void)failed;
        open(path);
    }

    // A link's address as it is opened: trimmed; empty means nothing is opened.
    static std::string cleaned(const std::string& address);
    // Trims the address and opens it unless it is empty.
    void openTrimmed(const std::string& address);
};
