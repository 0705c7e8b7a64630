#include "tagging/source_tag_reader.h"

#include "filelist/file_kinds.h"
#include "tagging/ape_source_fields.h"
#include "tagging/asf_source_fields.h"
#include "tagging/id3v2_source_fields.h"
#include "tagging/mp4_source_fields.h"
#include "tagging/source_fields.h"

#include <asffile.h>
#include <flacfile.h>
#include <flacpicture.h>
#include <id3v2header.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <opusfile.h>
#include <vorbisfile.h>
#include <wavpackfile.h>
#include <xiphcomment.h>

#include <cctype>
#include <initializer_list>

namespace {

using Pictures = std::vector<SourceFields::Picture>;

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

Pictures picturesOf(const TagLib::List<TagLib::FLAC::Picture*>& flacPictures) {
    Pictures pictures;
    for (const TagLib::FLAC::Picture* picture : flacPictures) {
        const TagLib::ByteVector& data = picture->data();
        pictures.push_back({picture->mimeType().to8Bit(true), std::string(data.data(), data.size()),
                            picture->type() == TagLib::FLAC::Picture::FrontCover});
    }
    return pictures;
}

const SourceFields::Picture* coverOf(const Pictures& pictures) {
    const SourceFields::Picture* first = nullptr;
    for (const SourceFields::Picture& picture : pictures) {
        if (picture.data.empty())
            continue;
        if (picture.frontCover)
            return &picture;
        if (!first)
            first = &picture;
    }
    return first;
}

void takeCover(const Pictures& pictures, TTagRec& rec) {
    if (const SourceFields::Picture* cover = coverOf(pictures)) {
        rec.CoverData = cover->data;
        rec.CoverMimeType = cover->mimeType;
    }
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

// The second packet of an Ogg Vorbis or Opus stream is its comment header: a head
// ("\x03vorbis", "OpusTags") and the block.
std::string commentBlock(TagLib::Ogg::File& file, const TagLib::ByteVector& head) {
    const TagLib::ByteVector packet = file.packet(1);
    if (!packet.startsWith(head))
        return {};
    return std::string(packet.data() + head.size(), packet.size() - head.size());
}

SourceFields commentFields(const std::string& block) {
    VorbisComment comment = VorbisComment::parse(block);
    SourceFields fields;
    fields.fields = std::move(comment.fields);
    fields.repaired = std::move(comment.repaired);
    return fields;
}

// Each kind's reader; the audio properties are not read, the encoder reads the audio.

std::optional<SourceFields> flacFields(const char* path) {
    TagLib::FLAC::File file(path, false);
    if (!file.isValid())
        return std::nullopt;
    SourceFields fields = commentFields(flacCommentBlock(file));
    fields.pictures = picturesOf(file.pictureList());
    // The pictures of the comment count only when the picture blocks hold no cover.
    if (!coverOf(fields.pictures))
        if (TagLib::Ogg::XiphComment* comment = file.xiphComment(false))
            fields.pictures = picturesOf(comment->pictureList());
    return fields;
}

template <class OggFile>
std::optional<SourceFields> oggFields(const char* path, const TagLib::ByteVector& head) {
    OggFile file(path, false);
    if (!file.isValid())
        return std::nullopt;
    SourceFields fields = commentFields(commentBlock(file, head));
    if (file.tag())
        fields.pictures = picturesOf(file.tag()->pictureList());
    return fields;
}

std::optional<SourceFields> vorbisFields(const char* path) {
    return oggFields<TagLib::Ogg::Vorbis::File>(path, TagLib::ByteVector("\x03vorbis", 7));
}

std::optional<SourceFields> opusFields(const char* path) {
    return oggFields<TagLib::Ogg::Opus::File>(path, TagLib::ByteVector("OpusTags", 8));
}

std::optional<SourceFields> mp4Fields(const char* path) {
    TagLib::MP4::File file(path, false);
    if (!file.isValid())
        return std::nullopt;
    return Mp4SourceFields::read(file);
}

std::optional<SourceFields> asfFields(const char* path) {
    TagLib::ASF::File file(path, false);
    if (!file.isValid())
        return std::nullopt;
    return AsfSourceFields::read(file);
}

// TagLib takes any file for a WavPack file when it does not read the audio properties;
// a WavPack file starts with the header of its first block.
std::optional<SourceFields> wavPackFields(const char* path) {
    TagLib::WavPack::File file(path, false);
    file.seek(0);
    if (!file.isValid() || file.readBlock(4) != "wvpk")
        return std::nullopt;
    return ApeSourceFields::read(file);
}

// The fields of other that fields lacks, its pictures after those of fields.
void addMissing(SourceFields& fields, const SourceFields& other) {
    for (const auto& [key, values] : other.fields)
        fields.fields.insert({key, values});
    fields.repaired.insert(fields.repaired.end(), other.repaired.begin(), other.repaired.end());
    fields.pictures.insert(fields.pictures.end(), other.pictures.begin(), other.pictures.end());
}

// An AAC stream (ADTS) has no tag of its own kind; taggers put an ID3v2 tag in front of
// it or an APE tag after it, both of which TagLib's MPEG reader finds in any stream.
std::optional<SourceFields> aacFields(const char* path) {
    TagLib::MPEG::File file(path, false);
    if (!file.isValid())
        return std::nullopt;
    SourceFields fields;
    if (file.hasID3v2Tag())
        fields = Id3v2SourceFields::read(*file.ID3v2Tag());
    if (file.hasAPETag())
        addMissing(fields, ApeSourceFields::read(file));
    return fields;
}

using KindReader = std::optional<SourceFields> (*)(const char* path);

const std::pair<const char*, KindReader> KindReaders[] = {
    {"flac", flacFields}, {"ogg", vorbisFields}, {"opus", opusFields},  {"m4a", mp4Fields},
    {"m4b", mp4Fields},   {"wma", asfFields},    {"wv", wavPackFields}, {"aac", aacFields},
};

std::optional<SourceFields> fieldsOf(const std::string& path) {
    const std::string kind = KindOf(path);
    for (const auto& [readerKind, reader] : KindReaders)
        if (kind == readerKind)
            return reader(path.c_str());
    return std::nullopt;
}

} // namespace

std::optional<TTagRec> SourceTagReader::Read(const std::string& path,
                                             std::vector<std::string>* repairedFields) {
    if (repairedFields)
        repairedFields->clear();
    const std::optional<SourceFields> fields = fieldsOf(path);
    if (!fields)
        return std::nullopt;
    TTagRec rec;
    takeFields(fields->fields, rec);
    takeCover(fields->pictures, rec);
    if (repairedFields)
        *repairedFields = fields->repaired;
    return rec;
}
