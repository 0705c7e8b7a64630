#pragma once

#include "shell/url_opener.h"

// Opens addresses and local files with the desktop's default program.
class DesktopUrlOpener : public UrlOpener {
public:
    void open(const std::string& address) override;
    // Runs the desktop's opener, xdg-open, itself: it fails when no program takes the
    // document (no browser installed), and only its exit status says so.
    void openOrReport(const std::string& path, std::function<void()> failed) override;
};
