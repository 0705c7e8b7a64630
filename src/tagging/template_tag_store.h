#pragma once

#include "tagging/tag_store.h"
#include "tagging/tag_template.h"

// The tags of the window's runs: a source's own tags composed with the tag page's texts
// and the run's numbers, written with the page's switches. The page is taken as a template
// when the run starts, so tags are written away from the window's thread.
class TemplateTagStore : public TagStore {
public:
    void setTemplate(TagTemplate tagTemplate) { m_template = std::move(tagTemplate); }
    std::optional<TTagRec> read(const std::string& input,
                                std::vector<std::string>* repaired) override;
    // Every MP3 made of an encodable input or an MP3 is tagged.
    bool wantsTag(const std::string& input, const TTagRec& sourceTags) const override;
    bool write(const Request& request) override;

private:
    TagTemplate m_template;
};
