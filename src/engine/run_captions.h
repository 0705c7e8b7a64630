#pragma once

#include <functional>
#include <string>
#include <vector>

// The texts a conversion run says, by their keys in the language file's "MAIN" section.
class RunCaptions {
public:
    // key -> the text to show, with "\n" already a line break.
    using Lookup = std::function<std::string(const std::string& key)>;

    // Without a lookup the caption table's built-in texts are shown.
    RunCaptions() : RunCaptions(Lookup()) {}
    explicit RunCaptions(Lookup lookup);

    std::string text(const std::string& key) const;
    // The text with each "%s" replaced by the next argument. Line breaks are expanded
    // before the arguments go in, so a path keeps its bytes.
    std::string text(const std::string& key, const std::vector<std::string>& arguments) const;

private:
    Lookup m_lookup;
};
