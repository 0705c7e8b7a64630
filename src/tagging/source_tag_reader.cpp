#include "tagging/source_tag_reader.h"

#include "filelist/file_kinds.h"

#include <flacfile.h>
#include <flacpicture.h>
#include <vorbisfile.h>
#include <xiphcomment.h>

#include <cctype>
#include <initializer_list>

namespace {

using Pictures = TagLib::List<TagLib::FLAC::Picture*>;

std::string utf8(const TagLib::String& text) {
    return text.to8Bit(true);
}

// The values of the first of the keys that has any, joined.
std::string field(const TagLib::Ogg::FieldListMap& fields,
                  std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto found = fields.find(key); // TagLib keeps the keys upper-cased
        if (found == fields.end())
            continue;
        std::string joined;
        for (const TagLib::String& value : found->second) {
            if (value.isEmpty())
                continue;
            joined += (joined.empty() ? "" : "; ") + utf8(value);
        }
        if (!joined.empty())
            return joined;
    }
    return {};
}

// "3/12" holds the number and the count in one field.
void splitCounted(const std::string& text, std::string& number, std::string& count) {
    const auto slash = text.find('/');
    number = text.substr(0, slash);
    if (slash != std::string::npos && count.empty())
        count = text.substr(slash + 1);
}

// A DATE is mostly "2019" or "2019-05-03"; its year is what the MP3 tag holds.
std::string yearOf(const std::string& date) {
    const bool startsWithYear = date.size() >= 4 &&
                                std::isdigit(static_cast<unsigned char>(date[0])) &&
                                std::isdigit(static_cast<unsigned char>(date[1])) &&
                                std::isdigit(static_cast<unsigned char>(date[2])) &&
                                std::isdigit(static_cast<unsigned char>(date[3]));
    return startsWithYear ? date.substr(0, 4) : date;
}

void takeFields(const TagLib::Ogg::XiphComment* comment, TTagRec& rec) {
    if (!comment)
        return;
    const TagLib::Ogg::FieldListMap& fields = comment->fieldListMap();
    rec.Title = field(fields, {"TITLE"});
    rec.Artist = field(fields, {"ARTIST"});
    rec.Album = field(fields, {"ALBUM"});
    rec.Band = field(fields, {"ALBUMARTIST", "ALBUM ARTIST"});
    rec.Subtitle = field(fields, {"SUBTITLE"});
    rec.Composer = field(fields, {"COMPOSER"});
    rec.Conductor = field(fields, {"CONDUCTOR"});
    rec.Genre = field(fields, {"GENRE"});
    rec.LargerCategory = field(fields, {"GROUPING"});
    rec.Year = yearOf(field(fields, {"DATE", "YEAR"}));
    rec.TrackCount = field(fields, {"TRACKTOTAL", "TOTALTRACKS"});
    splitCounted(field(fields, {"TRACKNUMBER"}), rec.TrackNo, rec.TrackCount);
    rec.PartOfSetCount = field(fields, {"DISCTOTAL", "TOTALDISCS"});
    splitCounted(field(fields, {"DISCNUMBER"}), rec.PartOfSet, rec.PartOfSetCount);
    rec.Comment = field(fields, {"COMMENT", "DESCRIPTION"});
}

const TagLib::FLAC::Picture* coverOf(const Pictures& pictures) {
    const TagLib::FLAC::Picture* first = nullptr;
    for (const TagLib::FLAC::Picture* picture : pictures) {
        if (picture->data().isEmpty())
            continue;
        if (picture->type() == TagLib::FLAC::Picture::FrontCover)
            return picture;
        if (!first)
            first = picture;
    }
    return first;
}

void takeCover(const Pictures& pictures, TTagRec& rec) {
    if (!rec.CoverData.empty())
        return;
    const TagLib::FLAC::Picture* cover = coverOf(pictures);
    if (!cover)
        return;
    const TagLib::ByteVector& data = cover->data();
    rec.CoverData.assign(data.data(), data.size());
    rec.CoverMimeType = utf8(cover->mimeType());
}

} // namespace

std::optional<TTagRec> SourceTagReader::Read(const std::string& path) {
    const std::string kind = KindOf(path);
    TTagRec rec;
    // The audio properties are not needed: the encoder reads the audio itself.
    if (kind == "flac") {
        TagLib::FLAC::File file(path.c_str(), false);
        if (!file.isValid())
            return std::nullopt;
        takeFields(file.xiphComment(false), rec);
        takeCover(file.pictureList(), rec);
        if (TagLib::Ogg::XiphComment* comment = file.xiphComment(false))
            takeCover(comment->pictureList(), rec);
        return rec;
    }
    if (kind == "ogg") {
        TagLib::Ogg::Vorbis::File file(path.c_str(), false);
        if (!file.isValid())
            return std::nullopt;
        takeFields(file.tag(), rec);
        if (file.tag())
            takeCover(file.tag()->pictureList(), rec);
        return rec;
    }
    return std::nullopt;
}
