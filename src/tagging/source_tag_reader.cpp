#include "tagging/source_tag_reader.h"

#include "filelist/file_kinds.h"
#include "tagging/vorbis_comment.h"

#include <flacfile.h>
#include <flacpicture.h>
#include <id3v2header.h>
#include <id3v2tag.h>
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
std::string field(const VorbisComment::Fields& fields, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto found = fields.find(key);
        if (found == fields.end())
            continue;
        std::string joined;
        for (const std::string& value : found->second) {
            if (value.empty())
                continue;
            joined += (joined.empty() ? "" : "; ") + value;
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

// The descriptions of the TXXX frames MusicBrainz's own tagger writes, which players
// read; MUSICBRAINZ_TRACKID (the recording) goes into a UFID frame instead.
const std::pair<const char*, const char*> MusicBrainzTexts[] = {
    {"MUSICBRAINZ_ALBUMID", "MusicBrainz Album Id"},
    {"MUSICBRAINZ_ARTISTID", "MusicBrainz Artist Id"},
    {"MUSICBRAINZ_ALBUMARTISTID", "MusicBrainz Album Artist Id"},
    {"MUSICBRAINZ_RELEASEGROUPID", "MusicBrainz Release Group Id"},
    {"MUSICBRAINZ_RELEASETRACKID", "MusicBrainz Release Track Id"},
    {"MUSICBRAINZ_WORKID", "MusicBrainz Work Id"},
    {"MUSICBRAINZ_DISCID", "MusicBrainz Disc Id"},
    {"MUSICBRAINZ_TRMID", "MusicBrainz TRM Id"},
    {"MUSICBRAINZ_ALBUMSTATUS", "MusicBrainz Album Status"},
    {"MUSICBRAINZ_ALBUMTYPE", "MusicBrainz Album Type"},
};
const char* const MusicBrainzRecording = "MUSICBRAINZ_TRACKID";

bool startsWith(const std::string& text, const char* head) {
    return text.rfind(head, 0) == 0;
}

// ReplayGain values keep their names (players compare them without letter case);
// MusicBrainz identifiers take the descriptions players look for, and one not known
// here keeps its own name.
std::string userTextDescription(const std::string& key) {
    if (startsWith(key, "REPLAYGAIN_"))
        return key;
    if (!startsWith(key, "MUSICBRAINZ_") || key == MusicBrainzRecording)
        return {};
    for (const auto& [vorbisKey, description] : MusicBrainzTexts)
        if (key == vorbisKey)
            return description;
    return key;
}

void takeUserTexts(const VorbisComment::Fields& fields, TTagRec& rec) {
    for (const auto& entry : fields) {
        const std::string description = userTextDescription(entry.first);
        const std::string text = field(fields, {entry.first.c_str()});
        if (!description.empty() && !text.empty())
            rec.UserTexts.emplace_back(description, text);
    }
}

void takeFields(const VorbisComment::Fields& fields, TTagRec& rec) {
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
    rec.Lyrics = field(fields, {"LYRICS", "UNSYNCEDLYRICS"});
    rec.MusicBrainzTrackId = field(fields, {MusicBrainzRecording});
    takeUserTexts(fields, rec);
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

// TagLib reads a Vorbis comment value that is not valid UTF-8 as an empty text, so the
// fields are read from the block's own bytes. A FLAC stream begins with "fLaC" (after an
// ID3v2 tag that some taggers put in front) and continues with metadata blocks, each
// with a header of 4 bytes: the last-block flag and the type (4 is the comment), then
// the length (3 bytes, most significant first).
std::string flacCommentBlock(TagLib::FLAC::File& file) {
    const long id3v2Size =
        file.hasID3v2Tag() ? static_cast<long>(file.ID3v2Tag()->header()->completeTagSize()) : 0;
    const long start = file.find("fLaC", id3v2Size);
    if (start < 0)
        return {};
    file.seek(start + 4);
    for (;;) {
        const TagLib::ByteVector header = file.readBlock(4);
        if (header.size() != 4)
            return {};
        const unsigned long length = header.toUInt(1, 3, true);
        if ((header[0] & 0x7f) == 4) {
            const TagLib::ByteVector block = file.readBlock(length);
            return std::string(block.data(), block.size());
        }
        if (header[0] & 0x80)
            return {};
        file.seek(static_cast<long>(length), TagLib::File::Current);
    }
}

// An Ogg Vorbis stream's second packet is its comment header: "\x03vorbis" and the block.
std::string vorbisCommentBlock(TagLib::Ogg::Vorbis::File& file) {
    const TagLib::ByteVector packet = file.packet(1);
    if (!packet.startsWith(TagLib::ByteVector("\x03vorbis", 7)))
        return {};
    return std::string(packet.data() + 7, packet.size() - 7);
}

void takeComment(const std::string& block, TTagRec& rec, std::vector<std::string>* repaired) {
    const VorbisComment comment = VorbisComment::parse(block);
    takeFields(comment.fields, rec);
    if (repaired)
        *repaired = comment.repaired;
}

} // namespace

std::optional<TTagRec> SourceTagReader::Read(const std::string& path,
                                             std::vector<std::string>* repairedFields) {
    if (repairedFields)
        repairedFields->clear();
    const std::string kind = KindOf(path);
    TTagRec rec;
    // The audio properties are not needed: the encoder reads the audio itself.
    if (kind == "flac") {
        TagLib::FLAC::File file(path.c_str(), false);
        if (!file.isValid())
            return std::nullopt;
        takeComment(flacCommentBlock(file), rec, repairedFields);
        takeCover(file.pictureList(), rec);
        if (TagLib::Ogg::XiphComment* comment = file.xiphComment(false))
            takeCover(comment->pictureList(), rec);
        return rec;
    }
    if (kind == "ogg") {
        TagLib::Ogg::Vorbis::File file(path.c_str(), false);
        if (!file.isValid())
            return std::nullopt;
        takeComment(vorbisCommentBlock(file), rec, repairedFields);
        if (file.tag())
            takeCover(file.tag()->pictureList(), rec);
        return rec;
    }
    return std::nullopt;
}
