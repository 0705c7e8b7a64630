#include "engine/run_captions.h"

#include "util/text_rules.h"

RunCaptions::RunCaptions(Lookup lookup) : m_lookup(std::move(lookup)) {
    if (!m_lookup)
        m_lookup = [](const std::string&, const std::string&, const std::string& builtIn) {
            return expandLineBreaks(builtIn);
        };
}

std::string RunCaptions::text(const std::string& key, const std::string& builtIn) const {
    return m_lookup("MAIN", key, builtIn);
}

std::string RunCaptions::text(const std::string& key, const std::string& builtIn,
                              const std::vector<std::string>& arguments) const {
    return withArguments(this->text(key, builtIn), arguments);
}

std::string RunCaptions::withArguments(std::string text,
                                       const std::vector<std::string>& arguments) {
    std::size_t at = 0;
    for (const std::string& argument : arguments) {
        at = text.find("%s", at);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, argument);
        at += argument.size();
    }
    return text;
}
