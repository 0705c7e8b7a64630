#pragma once

#include "engine/tag_store.h"

class LameSettingsModel;
class TagPage;

// The tags of the window's runs: a source's own tags composed with the tag page's texts
// and the run's numbers, written with the page's options.
class WindowTagStore : public TagStore {
public:
    WindowTagStore(const TagPage& page, const LameSettingsModel& settings);
    std::optional<TTagRec> read(const std::string& input,
                                std::vector<std::string>* repaired) override;
    // Every MP3 the window makes is tagged (decoded WAV files never are).
    bool wantsTag(const std::string& input, const TTagRec& sourceTags) const override;
    bool write(const Request& request) override;

private:
    const TagPage& m_page;
    const LameSettingsModel& m_settings;
};
