#pragma once

#include <string>

// The help page for each page of the main window. Pages carry a help context number;
// the Lame Settings page in Expert mode takes the context of its active inner page.
class HelpTopics {
public:
    enum class Page { InOut, Expert, Simple, Tag, Options, About };

    static int context(Page page, bool lameBasicActive);
    // The page's file name; 0 means "no help" and gives an empty name.
    static std::string topic(int context);
    // Help pages are HTML files in "html/" inside the help folder.
    static std::string pagePath(const std::string& helpFolder, int context);
};
