#include "tagging/tag_writer.h"

#include "tagging/tag_fields.h"
#include "tagging/tagged_copy.h"
#include "util/case_insensitive.h"
#include "util/conversion_routines.h"
#include "util/product_info.h"
#include "util/trim_blanks.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <id3.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct TagDeleter {
    void operator()(ID3Tag* tag) const {
        ID3Tag_Clear(tag);
        ID3Tag_Delete(tag);
    }
};
struct FrameDeleter {
    void operator()(ID3Frame* frame) const { ID3Frame_Delete(frame); }
};
using TagHolder = std::unique_ptr<ID3Tag, TagDeleter>;
using FrameHolder = std::unique_ptr<ID3Frame, FrameDeleter>;

std::string joined(const std::string& number, const std::string& count) {
    return count.empty() ? number : number + "/" + count;
}

bool fitsLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

struct FieldText {
    ID3_FieldID field;
    QString text;
};

// Sets the frame's texts in one encoding, as the frame has one: Latin-1 when every text
// fits, UTF-16 otherwise.
void setFrameTexts(ID3Frame* frame, std::initializer_list<FieldText> texts) {
    const bool latin1 = std::all_of(texts.begin(), texts.end(),
                                    [](const FieldText& part) { return fitsLatin1(part.text); });
    if (!latin1)
        ID3Field_SetINT(ID3Frame_GetField(frame, ID3FN_TEXTENC), ID3TE_UTF16);
    for (const FieldText& part : texts) {
        ID3Field* field = ID3Frame_GetField(frame, part.field);
        ID3Field_Clear(field);
        if (latin1) {
            ID3Field_SetASCII(field, part.text.toLatin1().constData());
            continue;
        }
        ID3Field_SetEncoding(field, ID3TE_UTF16);
        // id3lib writes a little-endian byte order mark but then each code unit
        // big-endian. Handing it byte-swapped units puts correct UTF-16LE on disk.
        std::vector<unicode_t> units;
        units.reserve(static_cast<std::size_t>(part.text.size()) + 1);
        for (QChar c : part.text)
            units.push_back(static_cast<unicode_t>((c.unicode() >> 8) | (c.unicode() << 8)));
        units.push_back(0);
        ID3Field_SetUNICODE(field, units.data());
    }
}

QString fromUtf8(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void removeFrame(ID3Tag* tag, ID3Frame* frame) {
    // RemoveFrame hands the frame back to the caller, who frees it.
    FrameHolder removed(ID3Tag_RemoveFrame(tag, frame));
}

void attach(ID3Tag* tag, FrameHolder frame) {
    // The tag takes the frame over. ID3Tag_AddFrame would copy it instead, and id3lib's
    // frame copy frees memory with the wrong size (AddressSanitizer reports it).
    if (ID3Tag_AttachFrame(tag, frame.get()))
        frame.release();
}

FrameHolder newFrame(ID3_FrameID id) {
    FrameHolder frame(ID3Frame_New());
    ID3Frame_SetID(frame.get(), id);
    return frame;
}

// Sets, replaces or, for an empty text, removes the first frame of that kind.
void SetID3TextFrame(ID3Tag* tag, ID3_FrameID id, const std::string& text) {
    if (ID3Frame* existing = ID3Tag_FindFrameWithID(tag, id))
        removeFrame(tag, existing);
    if (text.empty())
        return;
    FrameHolder frame = newFrame(id);
    setFrameTexts(frame.get(), {{ID3FN_TEXT, fromUtf8(text)}});
    attach(tag, std::move(frame));
}

// The comment and the lyrics: without a description and in English, as players look for
// them (a language of zero bytes is read as a second, separate comment by some).
void SetID3LanguageFrame(ID3Tag* tag, ID3_FrameID id, const std::string& text) {
    if (ID3Frame* existing = ID3Tag_FindFrameWithID(tag, id))
        removeFrame(tag, existing);
    if (text.empty())
        return;
    FrameHolder frame = newFrame(id);
    ID3Field_SetASCII(ID3Frame_GetField(frame.get(), ID3FN_LANGUAGE), "eng");
    setFrameTexts(frame.get(), {{ID3FN_DESCRIPTION, QString()}, {ID3FN_TEXT, fromUtf8(text)}});
    attach(tag, std::move(frame));
}

// A TXXX frame replaces the ones with its description.
void SetID3UserText(ID3Tag* tag, const std::string& description, const std::string& text) {
    while (ID3Frame* existing = ID3Tag_FindFrameWithASCII(tag, ID3FID_USERTEXT, ID3FN_DESCRIPTION,
                                                          description.c_str()))
        removeFrame(tag, existing);
    FrameHolder frame = newFrame(ID3FID_USERTEXT);
    setFrameTexts(frame.get(),
                  {{ID3FN_DESCRIPTION, fromUtf8(description)}, {ID3FN_TEXT, fromUtf8(text)}});
    attach(tag, std::move(frame));
}

// The MusicBrainz recording identifier, as its own tagger writes it: a UFID frame of
// that owner holding the identifier's bytes.
void SetMusicBrainzTrackId(ID3Tag* tag, const std::string& identifier) {
    static const char* const Owner = "http://musicbrainz.org";
    if (identifier.empty())
        return;
    while (ID3Frame* existing =
               ID3Tag_FindFrameWithASCII(tag, ID3FID_UNIQUEFILEID, ID3FN_OWNER, Owner))
        removeFrame(tag, existing);
    FrameHolder frame = newFrame(ID3FID_UNIQUEFILEID);
    ID3Field_SetASCII(ID3Frame_GetField(frame.get(), ID3FN_OWNER), Owner);
    ID3Field_SetBINARY(ID3Frame_GetField(frame.get(), ID3FN_DATA),
                       reinterpret_cast<const uchar*>(identifier.data()), identifier.size());
    attach(tag, std::move(frame));
}

// The record's cover replaces the front covers the file has; without one the file's
// pictures stay as they are.
void SetID3CoverFrame(ID3Tag* tag, const std::string& mimeType, const std::string& data) {
    if (data.empty())
        return;
    constexpr uint32 FrontCover = 3; // the picture type of APIC frames
    while (ID3Frame* existing =
               ID3Tag_FindFrameWithINT(tag, ID3FID_PICTURE, ID3FN_PICTURETYPE, FrontCover))
        removeFrame(tag, existing);
    FrameHolder frame = newFrame(ID3FID_PICTURE);
    ID3Field_SetINT(ID3Frame_GetField(frame.get(), ID3FN_TEXTENC), ID3TE_ISO8859_1);
    ID3Field_SetASCII(ID3Frame_GetField(frame.get(), ID3FN_MIMETYPE), mimeType.c_str());
    ID3Field_SetINT(ID3Frame_GetField(frame.get(), ID3FN_PICTURETYPE), FrontCover);
    ID3Field_SetBINARY(ID3Frame_GetField(frame.get(), ID3FN_DATA),
                       reinterpret_cast<const uchar*>(data.data()), data.size());
    attach(tag, std::move(frame));
}

bool isDoubleByteText(const ID3Frame* frame) {
    ID3Field* encoding = ID3Frame_GetField(frame, ID3FN_TEXTENC);
    if (!encoding)
        return false;
    const auto value = static_cast<ID3_TextEnc>(ID3Field_GetINT(encoding));
    return ID3TE_IS_DOUBLE_BYTE_ENC(value);
}

// The text of a UTF-16 field. id3lib keeps such a text as big-endian bytes, whatever the
// byte order in the file, and hands them out unconverted in its 16-bit units.
QString unicodeText(ID3Field* field) {
    // The field's size counts bytes, but id3lib takes it as a number of 16-bit units:
    // asked for more than half of it, it reads beyond the text.
    const std::size_t count = ID3Field_Size(field) / 2;
    std::vector<unicode_t> units(count + 1, 0);
    ID3Field_GetUNICODE(field, units.data(), count);
    QString text;
    for (const unicode_t& unit : units) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&unit);
        const auto code = static_cast<char16_t>(bytes[0] << 8 | bytes[1]);
        if (code == 0)
            break;
        text.append(QChar(code));
    }
    return text;
}

// Stores a UTF-16 frame's text as Latin-1 when it fits. Returns false when it does not.
bool makeSingleByte(ID3Frame* frame) {
    ID3Field* field = ID3Frame_GetField(frame, ID3FN_TEXT);
    const QString text = unicodeText(field);
    if (!fitsLatin1(text))
        return false;
    ID3Field_Clear(field);
    ID3Field_SetINT(ID3Frame_GetField(frame, ID3FN_TEXTENC), ID3TE_ISO8859_1);
    ID3Field_SetEncoding(field, ID3TE_ISO8859_1);
    ID3Field_SetASCII(field, text.toLatin1().constData());
    return true;
}

// The number of a genre text in the ID3v1 list, or -1.
int v1GenreNumber(const std::string& genre) {
    for (int number = 0; number < ID3_NR_OF_V1_GENRES; ++number)
        if (equalsNoCase(genre, ID3_v1_genre_description[number]))
            return number;
    return -1;
}

// id3lib takes the ID3v1 genre byte only from a text of the form "(26)"; the ID3v2 tag
// keeps the genre's name, the ID3v1 tag gets its number when the list has it.
void numberV1Genre(ID3Tag* tag) {
    ID3Frame* frame = ID3Tag_FindFrameWithID(tag, ID3FID_CONTENTTYPE);
    if (!frame || isDoubleByteText(frame))
        return;
    ID3Field* field = ID3Frame_GetField(frame, ID3FN_TEXT);
    std::string genre(ID3Field_Size(field) + 1, '\0');
    ID3Field_GetASCII(field, genre.data(), genre.size());
    genre.resize(std::strlen(genre.c_str()));
    const int number = v1GenreNumber(genre);
    if (number >= 0)
        ID3Field_SetASCII(field, ("(" + std::to_string(number) + ")").c_str());
}

// id3lib would copy the raw bytes of UTF-16 texts into the Latin-1 ID3v1 tag. Whether a
// field goes into that tag depends on its text: a UTF-16 text that Latin-1 can hold is
// turned into Latin-1, any other frame is left out of it. Every frame of each kind is
// looked at (by id: id3lib's tag iterator frees itself with the wrong size).
// The comment stays in the ID3v2 tag only: players that merge the ID3v1 tag in would
// show its shortened copy as a second comment.
void prepareV1Frames(ID3Tag* tag) {
    while (ID3Frame* comment = ID3Tag_FindFrameWithID(tag, ID3FID_COMMENT))
        removeFrame(tag, comment);
    const ID3_FrameID v1Frames[] = {ID3FID_TITLE, ID3FID_LEADARTIST, ID3FID_ALBUM,
                                    ID3FID_YEAR,  ID3FID_TRACKNUM,   ID3FID_CONTENTTYPE};
    for (ID3_FrameID id : v1Frames) {
        std::vector<FrameHolder> frames;
        while (ID3Frame* frame = ID3Tag_FindFrameWithID(tag, id))
            frames.emplace_back(ID3Tag_RemoveFrame(tag, frame));
        for (FrameHolder& frame : frames) {
            if (isDoubleByteText(frame.get()) && !makeSingleByte(frame.get()))
                continue;
            attach(tag, std::move(frame));
        }
    }
    numberV1Genre(tag);
}

} // namespace

const std::string& TagWriter::EncodedByText() {
    static const std::string text =
        std::string(ProductInfo::Title) + " (" + ProductInfo::HomePage + ")";
    return text;
}

std::string TagWriter::EncoderSettingsText(const std::string& encodingParams) {
    std::string text = encodingParams;
    replaceFirstNoCase(text, "<input_file>", "");
    replaceFirstNoCase(text, "<output_file>", "");
    return TrimBlanks(text);
}

bool TagWriter::AddTag(const std::string& path, int trackNo, int trackCount, TTagRec& rec,
                       bool encoderInfoOnly, const TagOptions& options) {
    const std::string unquoted = WithoutWrappingQuotes(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(unquoted, error))
        return false;
    if (options.autoNumbering)
        TagFields::NumberTrack(rec, trackNo, trackCount);
    if (options.addEncoderInfo) {
        rec.EncodedBy = EncodedByText();
        rec.EncoderSettings = EncoderSettingsText(options.encodingParams);
    }
    return WriteID3Tag(unquoted, rec, encoderInfoOnly);
}

bool TagWriter::WriteID3Tag(const std::string& path, const TTagRec& rec, bool encoderInfoOnly) {
    // id3lib reports no failure through its C interface: the tags go into a copy, which
    // replaces the file only when it is complete.
    std::optional<TaggedCopy> copy = TaggedCopy::create(path);
    if (!copy)
        return false;
    TagHolder tag(ID3Tag_New());
    // Only the ID3v2 tag is read: linking the ID3v1 tag too would make id3lib copy its
    // texts, cut to 30 bytes, over the ID3v2 frames. The ID3v1 tag is rebuilt below.
    ID3Tag_LinkWithFlags(tag.get(), copy->path().c_str(), ID3TT_ID3V2);
    if (!encoderInfoOnly) {
        const std::pair<ID3_FrameID, std::string> frames[] = {
            {ID3FID_LEADARTIST, rec.Artist},
            {ID3FID_ALBUM, rec.Album},
            {ID3FID_TITLE, rec.Title},
            {ID3FID_SUBTITLE, rec.Subtitle},
            {ID3FID_BAND, rec.Band},
            {ID3FID_COMPOSER, rec.Composer},
            {ID3FID_CONDUCTOR, rec.Conductor},
            {ID3FID_CONTENTTYPE, rec.Genre},
            {ID3FID_CONTENTGROUP, rec.LargerCategory},
            {ID3FID_PARTINSET, joined(rec.PartOfSet, rec.PartOfSetCount)},
            {ID3FID_TRACKNUM, joined(rec.TrackNo, rec.TrackCount)},
            {ID3FID_YEAR, rec.Year},
        };
        for (const auto& [id, text] : frames)
            SetID3TextFrame(tag.get(), id, text);
        SetID3LanguageFrame(tag.get(), ID3FID_COMMENT, rec.Comment);
        SetID3LanguageFrame(tag.get(), ID3FID_UNSYNCEDLYRICS, rec.Lyrics);
        for (const auto& [description, text] : rec.UserTexts)
            SetID3UserText(tag.get(), description, text);
        SetMusicBrainzTrackId(tag.get(), rec.MusicBrainzTrackId);
        SetID3CoverFrame(tag.get(), rec.CoverMimeType, rec.CoverData);
    }
    SetID3TextFrame(tag.get(), ID3FID_ENCODEDBY, rec.EncodedBy);
    SetID3TextFrame(tag.get(), ID3FID_ENCODERSETTINGS, rec.EncoderSettings);
    const bool withV2 = ID3Tag_NumFrames(tag.get()) > 0;
    ID3Tag_UpdateByTagType(tag.get(), ID3TT_ID3V2);
    prepareV1Frames(tag.get());
    ID3Tag_UpdateByTagType(tag.get(), ID3TT_ID3V1);
    return copy->replaceOriginal(withV2, true);
}
