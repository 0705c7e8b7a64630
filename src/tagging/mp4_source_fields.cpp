#include "tagging/mp4_source_fields.h"

#include "tagging/tag_text.h"

#include <mp4file.h>

#include <optional>

namespace {

// An item's value: a "data" atom with its type (1 UTF-8, 2 UTF-16, 0 by the item's
// meaning, 13 and 14 JPEG and PNG pictures, ...) and its bytes.
struct DataAtom {
    unsigned int type = 0;
    std::string bytes;
};

// An item of the list: its own atoms in the order of the file.
struct Item {
    std::string name; // as UTF-8
    std::string mean; // the freeform item's owner ("com.apple.iTunes")
    std::string freeformName;
    std::vector<DataAtom> values;
};

// The full atoms a freeform item names itself with: 4 bytes of version and flags, then
// the text.
std::string fullAtomText(const TagLib::ByteVector& atom) {
    return atom.size() >= 12 ? std::string(atom.data() + 12, atom.size() - 12) : std::string();
}

Item parseItem(const std::string& name, const TagLib::ByteVector& bytes) {
    Item item;
    item.name = name;
    // The atoms inside follow the item's own header of 8 bytes: each is its length
    // (4 bytes, most significant first), its name, and its content.
    unsigned int at = 8;
    while (at + 8 <= bytes.size()) {
        const unsigned int length = bytes.toUInt(at, true);
        if (length < 8 || length > bytes.size() - at)
            break;
        const TagLib::ByteVector atom = bytes.mid(at, length);
        const TagLib::ByteVector atomName = atom.mid(4, 4);
        if (atomName == "data" && length >= 16)
            item.values.push_back(
                {atom.toUInt(8, true) & 0xffffff, std::string(atom.data() + 16, length - 16)});
        else if (atomName == "mean")
            item.mean = fullAtomText(atom);
        else if (atomName == "name")
            item.freeformName = TagText::fromUtf8(fullAtomText(atom)).text;
        at += length;
    }
    return item;
}

// An atom of the file: where it starts, its length and that of its header.
struct Span {
    long offset = 0;
    long length = 0;
    long headerSize = 8;
    long contentStart() const { return offset + headerSize; }
    long end() const { return offset + length; }
};

// The atoms between begin and end, in the order of the file. Each starts with its length
// (4 bytes, most significant first; 1: an 8-byte length follows the name; 0: to the end)
// and its name.
std::vector<std::pair<std::string, Span>> atomsIn(TagLib::File& file, long begin, long end) {
    std::vector<std::pair<std::string, Span>> atoms;
    for (long at = begin; at + 8 <= end;) {
        file.seek(at);
        const TagLib::ByteVector header = file.readBlock(16);
        if (header.size() < 8)
            break;
        Span span{at, static_cast<long>(header.toUInt(0, true)), 8};
        if (span.length == 1 && header.size() == 16)
            span = {at, static_cast<long>(header.toLongLong(8, true)), 16};
        else if (span.length == 0)
            span.length = end - at;
        if (span.length < span.headerSize || span.length > end - at)
            break;
        atoms.emplace_back(std::string(header.data() + 4, 4), span);
        at = span.end();
    }
    return atoms;
}

std::optional<Span> atomNamed(TagLib::File& file, long begin, long end, const char* name) {
    for (const auto& [atomName, span] : atomsIn(file, begin, end))
        if (atomName == name)
            return span;
    return std::nullopt;
}

std::vector<Item> readItems(TagLib::MP4::File& file) {
    std::vector<Item> items;
    const auto movie = atomNamed(file, 0, file.length(), "moov");
    const auto userData =
        movie ? atomNamed(file, movie->contentStart(), movie->end(), "udta") : std::nullopt;
    const auto meta = userData ? atomNamed(file, userData->contentStart(), userData->end(), "meta")
                               : std::nullopt;
    // meta is a full atom: 4 bytes of version and flags come before its children.
    const auto list =
        meta ? atomNamed(file, meta->contentStart() + 4, meta->end(), "ilst") : std::nullopt;
    if (!list)
        return items;
    for (const auto& [name, span] : atomsIn(file, list->contentStart(), list->end())) {
        file.seek(span.offset);
        const TagLib::ByteVector bytes = file.readBlock(static_cast<unsigned long>(span.length));
        // Names are Latin-1: "©nam" is the bytes A9 6E 61 6D.
        const std::string utf8Name = TagLib::String(name, TagLib::String::Latin1).to8Bit(true);
        items.push_back(
            parseItem(utf8Name, bytes.mid(static_cast<unsigned int>(span.headerSize - 8))));
    }
    return items;
}

const std::pair<const char*, const char*> TextItems[] = {
    {"©nam", "TITLE"},  {"©ART", "ARTIST"},   {"aART", "ALBUMARTIST"}, {"©alb", "ALBUM"},
    {"©day", "DATE"},   {"©gen", "GENRE"},    {"©wrt", "COMPOSER"},    {"©cmt", "COMMENT"},
    {"©lyr", "LYRICS"}, {"©grp", "GROUPING"},
};

// The Vorbis comment name of an item, or nothing for an item not read as text.
std::optional<std::string> textKey(const Item& item) {
    if (item.name == "----") {
        if (item.mean != "com.apple.iTunes" || item.freeformName.empty())
            return std::nullopt;
        const std::string musicBrainz = SourceFields::musicBrainzKey(item.freeformName);
        return musicBrainz.empty() ? item.freeformName : musicBrainz;
    }
    for (const auto& [name, key] : TextItems)
        if (item.name == name)
            return std::string(key);
    return std::nullopt;
}

void addTexts(const Item& item, const std::string& key, SourceFields& fields) {
    const bool freeform = item.name == "----";
    const std::string& name = freeform ? item.freeformName : item.name;
    for (const DataAtom& value : item.values) {
        // Freeform values are UTF-8 whether their type says so or, as some taggers
        // write them, gives none.
        if (value.type == 1 || (freeform && value.type == 0))
            fields.addText(key, TagText::fromUtf8(value.bytes), name);
        else if (value.type == 2)
            fields.addText(key, TagText::fromUtf16(value.bytes, true), name);
    }
}

unsigned int bigEndian16(const std::string& bytes, std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// trkn and disk hold two bytes of padding, the number and the count (2 bytes each).
void addNumberAndCount(const Item& item, const char* numberKey, const char* countKey,
                       SourceFields& fields) {
    for (const DataAtom& value : item.values) {
        if (value.bytes.size() < 6)
            continue;
        const unsigned int number = bigEndian16(value.bytes, 2);
        const unsigned int count = bigEndian16(value.bytes, 4);
        if (number)
            fields.add(numberKey, std::to_string(number));
        if (count)
            fields.add(countKey, std::to_string(count));
    }
}

// An MP4 file names no picture's role: every covr picture is a cover.
void addPictures(const Item& item, SourceFields& fields) {
    for (const DataAtom& value : item.values)
        fields.pictures.push_back({SourceFields::imageMimeType(value.bytes), value.bytes, true});
}

} // namespace

SourceFields Mp4SourceFields::read(TagLib::MP4::File& file) {
    SourceFields fields;
    for (const Item& item : readItems(file)) {
        if (const std::optional<std::string> key = textKey(item))
            addTexts(item, *key, fields);
        else if (item.name == "trkn")
            addNumberAndCount(item, "TRACKNUMBER", "TRACKTOTAL", fields);
        else if (item.name == "disk")
            addNumberAndCount(item, "DISCNUMBER", "DISCTOTAL", fields);
        else if (item.name == "covr")
            addPictures(item, fields);
    }
    return fields;
}
