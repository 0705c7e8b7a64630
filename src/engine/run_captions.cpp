/*
 * Gives a run's texts by key through the given lookup, or through the caption table's MAIN
 * defaults with line breaks expanded, and fills in arguments.
 */
#include "engine/run_captions.h"

#include "i18n/caption_table.h"
#include "util/text_rules.h"

RunCaptions::RunCaptions(Lookup lookup) : m_lookup(std::move(lookup)) {
    if (!m_lookup)
        m_lookup = [](const std::string& key) {
            return expandLineBreaks(CaptionTable::defaultText("MAIN", key));
        };
}

std::string RunCaptions::text(const std::string& key) const {
    return m_lookup(key);
}

std::string RunCaptions::text(const std::string& key,
                              const std::vector<std::string>& arguments) const {
    return substituteArguments(text(key), arguments);
}
