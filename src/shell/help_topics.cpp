/*
 * Maps each main-window page to a help context number, and each context number to an HTML file
 * name; pagePath chains these so context 0 gives an empty path rather than a bare folder.
 */
#include "shell/help_topics.h"

int HelpTopics::context(Page page, bool lameBasicActive) {
    switch (page) {
    case Page::InOut:
        return 100;
    case Page::Expert:
        // The Expert page splits by its inner page: 300 with Lame basic active, 400 otherwise.
        return lameBasicActive ? 300 : 400;
    case Page::Simple:
        return 200;
    case Page::Tag:
        return 500;
    case Page::Options:
        return 600;
    case Page::About:
        return 1;
    }
    return 1;
}

std::string HelpTopics::topic(int context) {
    switch (context) {
    case 0:
        return {};
    case 100:
        return "inout.html";
    case 200:
        return "simple.html";
    case 300:
        return "expert_basic.html";
    case 400:
        return "expert_advanced.html";
    case 500:
        return "tag.html";
    case 600:
        return "options.html";
    default:
        return "index.html";
    }
}

std::string HelpTopics::pagePath(const std::string& helpFolder, int context) {
    const std::string name = topic(context);
    return name.empty() ? name : helpFolder + "/html/" + name;
}
