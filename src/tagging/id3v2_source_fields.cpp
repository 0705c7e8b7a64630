/*
 * Turns an ID3v2 tag into SourceFields. TagLib's property map gives each frame under a
 * Vorbis-comment-style key, and each value goes through addText, which also notes the key when the
 * text had to be repaired. The APIC frames are then added as pictures, in frame order.
 */
#include "tagging/id3v2_source_fields.h"

#include "tagging/tag_text.h"

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <tpropertymap.h>

namespace {

// TagLib names the content group (TIT1) WORK; it is what a Vorbis comment calls GROUPING.
std::string vorbisKey(const std::string& key) {
    return key == "WORK" ? "GROUPING" : key;
}

void addPictures(const TagLib::ID3v2::Tag& tag, SourceFields& fields) {
    using TagLib::ID3v2::AttachedPictureFrame;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList("APIC")) {
        // A frame listed under APIC that is not an AttachedPictureFrame is skipped.
        const auto* picture = dynamic_cast<const AttachedPictureFrame*>(frame);
        if (!picture)
            continue;
        const TagLib::ByteVector data = picture->picture();
        fields.pictures.push_back({TagText::fromTagLib(picture->mimeType()).text,
                                   std::string(data.data(), data.size()),
                                   picture->type() == AttachedPictureFrame::FrontCover});
    }
}

} // namespace

SourceFields Id3v2SourceFields::read(const TagLib::ID3v2::Tag& tag) {
    SourceFields fields;
    const TagLib::PropertyMap properties = tag.properties();
    for (const auto& [keyText, values] : properties) {
        const std::string key = TagText::fromTagLib(keyText).text;
        // The key before renaming is the name recorded for a repaired value, so a repaired content
        // group is reported as WORK, not GROUPING.
        for (const TagLib::String& value : values)
            fields.addText(vorbisKey(key), TagText::fromTagLib(value), key);
    }
    addPictures(tag, fields);
    return fields;
}
