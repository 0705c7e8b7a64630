#pragma once

#include "shell/url_opener.h"

// Opens addresses and local files with the desktop's default program.
class DesktopUrlOpener : public UrlOpener {
public:
    void open(const std::string& address) override;
};
