#include "tagging/ape_source_fields.h"

#include "tagging/tag_text.h"
#include "util/case_insensitive.h"

#include <apefooter.h>
#include <tfile.h>

#include <algorithm>

namespace {

const long FooterSize = 32;
const long Id3v1Size = 128;

// Where the footer of the tag starts, or -1 when the file ends with none.
long footerOffset(TagLib::File& file) {
    for (const long end : {file.length(), file.length() - Id3v1Size}) {
        if (end < FooterSize)
            continue;
        file.seek(end - FooterSize);
        if (file.readBlock(8) == TagLib::APE::Footer::fileIdentifier())
            return end - FooterSize;
    }
    return -1;
}

// The bytes of the items: the tag's size counts them and the footer.
TagLib::ByteVector itemBytes(TagLib::File& file, unsigned int& itemCount) {
    const long footerAt = footerOffset(file);
    if (footerAt < 0)
        return {};
    file.seek(footerAt);
    const TagLib::APE::Footer footer(file.readBlock(FooterSize));
    const long itemsSize = static_cast<long>(footer.tagSize()) - FooterSize;
    if (itemsSize <= 0 || itemsSize > footerAt)
        return {};
    itemCount = footer.itemCount();
    file.seek(footerAt - itemsSize);
    return file.readBlock(static_cast<unsigned long>(itemsSize));
}

std::string vorbisKey(const std::string& name) {
    const std::pair<const char*, const char*> renamed[] = {
        {"TRACK", "TRACKNUMBER"},
        {"DISC", "DISCNUMBER"},
        {"YEAR", "DATE"},
        {"ALBUM ARTIST", "ALBUMARTIST"},
    };
    for (const auto& [apeName, key] : renamed)
        if (equalsNoCase(name, apeName))
            return key;
    return name;
}

// A text item holds one value or several, each ended by a zero byte but the last.
void addTexts(const std::string& name, const std::string& bytes, SourceFields& fields) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        fields.addText(vorbisKey(name), TagText::fromUtf8(bytes.substr(start, end - start)), name);
        if (end == bytes.size())
            return;
        start = end + 1;
    }
}

void addPicture(const std::string& name, const std::string& bytes, SourceFields& fields) {
    const std::size_t nameEnd = bytes.find('\0');
    if (findNoCase(name, "Cover Art (") != 0 || nameEnd == std::string::npos)
        return;
    const std::string data = bytes.substr(nameEnd + 1);
    fields.pictures.push_back(
        {SourceFields::imageMimeType(data), data, equalsNoCase(name, "Cover Art (Front)")});
}

} // namespace

SourceFields ApeSourceFields::read(TagLib::File& file) {
    SourceFields fields;
    unsigned int count = 0;
    const TagLib::ByteVector items = itemBytes(file, count);
    // Each item: the value's length and the flags (4 bytes each, least significant
    // first), the name ended by a zero byte, the value. Flags bits 1-2 give the kind:
    // 0 text, 1 binary.
    unsigned int at = 0;
    for (unsigned int i = 0; i < count && at + 8 < items.size(); ++i) {
        const unsigned int length = items.toUInt(at, false);
        const unsigned int kind = (items.toUInt(at + 4, false) >> 1) & 3;
        const int nameEnd = items.find('\0', at + 8);
        if (nameEnd < 0 || length > items.size() - static_cast<unsigned int>(nameEnd) - 1)
            break;
        // Names are ASCII by the format; one that is not still names its field readably.
        const std::string name =
            TagText::fromUtf8(std::string(items.data() + at + 8, nameEnd - at - 8)).text;
        const std::string value(items.data() + nameEnd + 1, length);
        if (kind == 0)
            addTexts(name, value, fields);
        else if (kind == 1)
            addPicture(name, value, fields);
        at = static_cast<unsigned int>(nameEnd) + 1 + length;
    }
    return fields;
}
