/*
 * Maps an ASF file's tag, as TagLib reads it, to SourceFields under Vorbis comment names. Title,
 * author and description come from the tag's fixed fields. Each attribute list is then walked:
 * WM/Picture attributes become pictures, and the others are kept only when vorbisKey gives a
 * non-empty key. Texts go to addText along with their ASF name.
 */
#include "tagging/asf_source_fields.h"

#include "tagging/tag_text.h"
#include "util/case_insensitive.h"

#include <asffile.h>
#include <asfpicture.h>
#include <asftag.h>

namespace {

// Names here are matched exactly, with case, unlike the REPLAYGAIN_ prefix below.
const std::pair<const char*, const char*> Attributes[] = {
    {"WM/AlbumTitle", "ALBUM"},
    {"WM/AlbumArtist", "ALBUMARTIST"},
    {"WM/Year", "DATE"},
    {"WM/Genre", "GENRE"},
    {"WM/TrackNumber", "TRACKNUMBER"},
    {"WM/PartOfSet", "DISCNUMBER"},
    {"WM/Composer", "COMPOSER"},
    {"WM/Conductor", "CONDUCTOR"},
    {"WM/SubTitle", "SUBTITLE"},
    {"WM/ContentGroupDescription", "GROUPING"},
    {"WM/Lyrics", "LYRICS"},
};

// The Vorbis comment name of an attribute, empty for one not carried.
std::string vorbisKey(const std::string& name) {
    for (const auto& [attribute, key] : Attributes)
        if (name == attribute)
            return key;
    // ReplayGain attributes keep their own name as their key, in whatever case they were written.
    if (findNoCase(name, "REPLAYGAIN_") == 0)
        return name;
    // Any other name is left to musicBrainzKey, whose result decides whether the attribute is
    // kept.
    return SourceFields::musicBrainzKey(name);
}

// Writers store a track number as text or as a number.
void addAttribute(const std::string& key, const TagLib::ASF::Attribute& attribute,
                  const std::string& name, SourceFields& fields) {
    using Attribute = TagLib::ASF::Attribute;
    // Numeric kinds become decimal text, so a DWord track number 7 gives "7". Only Unicode text is
    // added together with the attribute name. Bool, byte-array and GUID values reach default and
    // are skipped.
    switch (attribute.type()) {
    case Attribute::UnicodeType:
        fields.addText(key, TagText::fromTagLib(attribute.toString()), name);
        break;
    case Attribute::DWordType:
        fields.add(key, std::to_string(attribute.toUInt()));
        break;
    case Attribute::QWordType:
        fields.add(key, std::to_string(attribute.toULongLong()));
        break;
    case Attribute::WordType:
        fields.add(key, std::to_string(attribute.toUShort()));
        break;
    default:
        break;
    }
}

void addPicture(const TagLib::ASF::Attribute& attribute, SourceFields& fields) {
    const TagLib::ASF::Picture picture = attribute.toPicture();
    // An attribute that holds no valid picture adds nothing.
    if (!picture.isValid())
        return;
    const TagLib::ByteVector data = picture.picture();
    fields.pictures.push_back({TagText::fromTagLib(picture.mimeType()).text,
                               std::string(data.data(), data.size()),
                               picture.type() == TagLib::ASF::Picture::FrontCover});
}

} // namespace

SourceFields AsfSourceFields::read(TagLib::ASF::File& file) {
    SourceFields fields;
    const TagLib::ASF::Tag* tag = file.tag();
    // A file without a tag gives empty fields.
    if (!tag)
        return fields;
    fields.addText("TITLE", TagText::fromTagLib(tag->title()), "Title");
    fields.addText("ARTIST", TagText::fromTagLib(tag->artist()), "Author");
    fields.addText("COMMENT", TagText::fromTagLib(tag->comment()), "Description");
    // A name may hold several attributes, and each one is added in turn.
    for (const auto& [nameText, attributes] : tag->attributeListMap()) {
        const std::string name = TagText::fromTagLib(nameText).text;
        const std::string key = vorbisKey(name);
        for (const TagLib::ASF::Attribute& attribute : attributes) {
            // WM/Picture is tested before the key, so it becomes a picture whatever vorbisKey
            // returns for it.
            if (name == "WM/Picture")
                addPicture(attribute, fields);
            else if (!key.empty())
                addAttribute(key, attribute, name, fields);
        }
    }
    return fields;
}
