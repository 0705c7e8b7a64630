#pragma once

#include <functional>
#include <string>
#include <vector>

// The texts a conversion run says, from the language file's "MAIN" section.
class RunCaptions {
public:
    // section, key, built-in text -> the text to show, with "\n" already a line break.
    using Lookup =
        std::function<std::string(const std::string&, const std::string&, const std::string&)>;

    // Without a lookup the built-in texts are shown.
    RunCaptions() : RunCaptions(Lookup()) {}
    explicit RunCaptions(Lookup lookup);

    std::string text(const std::string& key, const std::string& builtIn) const;
    // The text with each "%s" replaced by the next argument. Line breaks are expanded
    // before the arguments go in, so a path keeps its bytes.
    std::string text(const std::string& key, const std::string& builtIn,
                     const std::vector<std::string>& arguments) const;

    // text with each "%s" replaced by the next argument.
    static std::string withArguments(std::string text, const std::vector<std::string>& arguments);

private:
    Lookup m_lookup;
};
