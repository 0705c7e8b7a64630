/*
 * Tests SourceTagReader::Read, which turns the tags of a source audio file into a TTagRec,
 * optionally naming the fields whose text had to be repaired. Each test writes files of one kind
 * or another with writeSourceFile from a single 0.3-second tone made once per suite, then compares
 * the record field by field. The cases cover FLAC and Ogg comments, the other kinds (MP4, WMA,
 * WavPack, Opus and raw AAC with ID3v2 or APE tags), text that is not valid UTF-8 or UTF-16, files
 * that cannot be read, and the whole path from a source's tags through TagFields::ComposeTags and
 * TagWriter::AddTag into an MP3 read back by mutagen.
 */
#include "tagging/source_tag_reader.h"
#include "tagging/tag_fields.h"
#include "tagging/tag_writer.h"

#include "source_file_writer.h"
#include "tag_reader.h"
#include "tagged_kind_samples.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The cover begins with the eight-byte PNG signature and then holds a NUL and a 0xFF byte, so it
// must come back byte for byte; the explicit length keeps the literal from stopping at the NUL.
const std::string Cover = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\x01\xff cover", 9);

// The suite folder holds the shared tone; each test's own folder holds the files it makes.
class SourceTagReaderTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so every test encodes from the same tone file.
    static void SetUpTestSuite() {
        s_folder = std::make_unique<TempFolder>();
        writeSineWav(s_folder->file("tone.wav"), 0.3);
    }
    // Releases the suite folder after the last test; the tone stays usable until then.
    static void TearDownTestSuite() { s_folder.reset(); }

    // Encodes the shared tone into a file of the given name in this test's folder, carrying the
    // given tags, and returns its path.
    std::string make(const std::string& name, const SourceFileTags& tags) {
        const std::string path = m_folder.file(name);
        writeSourceFile(s_folder->file("tone.wav"), path, tags);
        return path;
    }

    static std::unique_ptr<TempFolder> s_folder;
    TempFolder m_folder;
};
// A static data member needs this definition outside the class.
std::unique_ptr<TempFolder> SourceTagReaderTest::s_folder;

TEST_F(SourceTagReaderTest, EveryCarriedFieldAndTheCoverOfBothKinds) {
    SourceFileTags tags;
    // ARTIST appears twice so the record must join both values; DATE is a full date, DISCNUMBER
    // holds its count after a slash, and DESCRIPTION spans two lines.
    tags.fields = {{"TITLE", "Пётр и волк"},
                   {"ARTIST", "Сергей Прокофьев"},
                   {"ARTIST", "東京フィル"},
                   {"ALBUM", "Musique ☃"},
                   {"ALBUMARTIST", "Orchestre"},
                   {"SUBTITLE", "Op. 67"},
                   {"COMPOSER", "Prokofiev"},
                   {"CONDUCTOR", "Ančerl"},
                   {"GENRE", "Classical"},
                   {"GROUPING", "Symphony"},
                   {"DATE", "1936-05-02"},
                   {"TRACKNUMBER", "3"},
                   {"TRACKTOTAL", "12"},
                   {"DISCNUMBER", "1/2"},
                   {"DESCRIPTION", "line one\nline two"}};
    tags.coverData = Cover;
    // The upper-case extension must be read the same as a lower-case one.
    for (const char* name : {"song.flac", "song.OGG"}) {
        SCOPED_TRACE(name);
        // The list starts with an entry so the test proves Read clears it rather than only
        // appending to it.
        std::vector<std::string> repaired{"stale"};
        const auto rec = SourceTagReader::Read(make(name, tags), &repaired);
        ASSERT_TRUE(rec.has_value());
        EXPECT_TRUE(repaired.empty());
        EXPECT_EQ(rec->Title, "Пётр и волк");
        // Several values of one field are joined with "; " in the order they were written.
        EXPECT_EQ(rec->Artist, "Сергей Прокофьев; 東京フィル");
        EXPECT_EQ(rec->Album, "Musique ☃");
        EXPECT_EQ(rec->Band, "Orchestre");
        EXPECT_EQ(rec->Subtitle, "Op. 67");
        EXPECT_EQ(rec->Composer, "Prokofiev");
        EXPECT_EQ(rec->Conductor, "Ančerl");
        EXPECT_EQ(rec->Genre, "Classical");
        EXPECT_EQ(rec->LargerCategory, "Symphony");
        // Only the leading year of "1936-05-02" is kept.
        EXPECT_EQ(rec->Year, "1936");
        EXPECT_EQ(rec->TrackNo, "3");
        EXPECT_EQ(rec->TrackCount, "12");
        // "1/2" is split into the part number and the count of parts.
        EXPECT_EQ(rec->PartOfSet, "1");
        EXPECT_EQ(rec->PartOfSetCount, "2");
        EXPECT_EQ(rec->Comment, "line one\nline two");
        EXPECT_EQ(rec->CoverMimeType, "image/png");
        EXPECT_EQ(rec->CoverData, Cover);
        // Encoder fields are never taken from a source file.
        EXPECT_EQ(rec->EncodedBy, "");
        EXPECT_EQ(rec->EncoderSettings, "");
    }
}

// Builds source tags that hold only the given text fields, with no cover.
SourceFileTags withFields(std::vector<std::pair<std::string, std::string>> fields) {
    SourceFileTags tags;
    tags.fields = std::move(fields);
    return tags;
}

TEST_F(SourceTagReaderTest, FieldVariants) {
    struct Case {
        const char* name;
        SourceFileTags tags;
        TTagRec expected;
    };
    // "7/9" and "2/3" give both numbers and counts.
    TTagRec countsInNumbers;
    countsInNumbers.TrackNo = "7";
    countsInNumbers.TrackCount = "9";
    countsInNumbers.PartOfSet = "2";
    countsInNumbers.PartOfSetCount = "3";
    // A separate TOTALTRACKS of 10 overrides the 9 inside "7/9", and COMMENT is taken over
    // DESCRIPTION although DESCRIPTION comes first.
    TTagRec totalsWin;
    totalsWin.TrackNo = "7";
    totalsWin.TrackCount = "10";
    totalsWin.Comment = "the comment";
    // "circa 1900" has no leading year, so the whole text is kept as the year; cover type 0, not
    // the front cover, is still carried.
    SourceFileTags otherPictureTags = withFields({{"DATE", "circa 1900"}});
    otherPictureTags.coverMimeType = "image/jpeg";
    otherPictureTags.coverData = "jpeg bytes";
    otherPictureTags.coverType = 0;
    TTagRec otherPicture;
    otherPicture.Year = "circa 1900";
    otherPicture.CoverMimeType = "image/jpeg";
    otherPicture.CoverData = "jpeg bytes";
    const Case cases[] = {
        {"no tags at all", {}, TTagRec()},
        {"counts inside the numbers", withFields({{"TRACKNUMBER", "7/9"}, {"DISCNUMBER", "2/3"}}),
         countsInNumbers},
        {"separate totals and COMMENT before DESCRIPTION",
         withFields({{"TRACKNUMBER", "7/9"},
                     {"TOTALTRACKS", "10"},
                     {"DESCRIPTION", "the description"},
                     {"COMMENT", "the comment"}}),
         totalsWin},
        {"a date without a leading year, a picture that is not the front cover", otherPictureTags,
         otherPicture},
    };
    for (const auto& c : cases) {
        for (const char* kind : {".flac", ".ogg"}) {
            SCOPED_TRACE(std::string(c.name) + kind);
            // Every case reuses the same file name, one per kind.
            const auto rec = SourceTagReader::Read(make(std::string("v") + kind, c.tags));
            ASSERT_TRUE(rec.has_value());
            EXPECT_EQ(rec->TrackNo, c.expected.TrackNo);
            EXPECT_EQ(rec->TrackCount, c.expected.TrackCount);
            EXPECT_EQ(rec->PartOfSet, c.expected.PartOfSet);
            EXPECT_EQ(rec->PartOfSetCount, c.expected.PartOfSetCount);
            EXPECT_EQ(rec->Comment, c.expected.Comment);
            EXPECT_EQ(rec->Year, c.expected.Year);
            // No case sets a title, so it must stay empty everywhere.
            EXPECT_EQ(rec->Title, "");
            EXPECT_EQ(rec->CoverMimeType, c.expected.CoverMimeType);
            EXPECT_EQ(rec->CoverData, c.expected.CoverData);
        }
    }
}

// ReplayGain values, MusicBrainz identifiers and lyrics go where the MP3 tag keeps them.
TEST_F(SourceTagReaderTest, ReplayGainMusicBrainzAndLyricsAreCarried) {
    // The lower-case key must come out upper-case, MUSICBRAINZ_ALBUMID must take its MP3 name, an
    // unknown MusicBrainz key keeps its own, and LYRICS wins over UNSYNCEDLYRICS although it is
    // listed later; the track identifier goes to its own field, not to the user texts.
    const SourceFileTags tags = withFields({{"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                                            {"replaygain_album_peak", "0.988"},
                                            {"MUSICBRAINZ_TRACKID", "rec-id"},
                                            {"MUSICBRAINZ_ALBUMID", "album-id"},
                                            {"MUSICBRAINZ_NEWTHING", "new"},
                                            {"UNSYNCEDLYRICS", "second choice"},
                                            {"LYRICS", "Где же ты"}});
    for (const char* name : {"gain.flac", "gain.ogg"}) {
        SCOPED_TRACE(name);
        const auto rec = SourceTagReader::Read(make(name, tags));
        ASSERT_TRUE(rec.has_value());
        EXPECT_EQ(rec->Lyrics, "Где же ты");
        EXPECT_EQ(rec->MusicBrainzTrackId, "rec-id");
        // Copying into a map makes the comparison ignore the order of the user texts.
        const std::map<std::string, std::string> userTexts(rec->UserTexts.begin(),
                                                           rec->UserTexts.end());
        EXPECT_EQ(userTexts,
                  (std::map<std::string, std::string>{{"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                                                      {"REPLAYGAIN_ALBUM_PEAK", "0.988"},
                                                      {"MusicBrainz Album Id", "album-id"},
                                                      {"MUSICBRAINZ_NEWTHING", "new"}}));
    }
}

// Bytes that are no part of valid UTF-8 (a Latin-1 "é", a lone lead byte, bytes that
// never occur in UTF-8) become U+FFFD; the rest of each field is kept, and the repaired
// fields are named.
TEST_F(SourceTagReaderTest, FieldsThatAreNotUtf8AreCarriedRepairedAndNamed) {
    // The snowman in ALBUM is valid UTF-8 and must pass untouched; each of the other four fields
    // holds at least one invalid byte.
    const SourceFileTags tags = withFields({{"TITLE", "Caf\xe9 au lait"},
                                            {"ARTIST", "\xff\xfe"},
                                            {"ALBUM", "Sound \xe2\x98\x83"},
                                            {"COMPOSER", "\xc3"},
                                            {"DATE", "1999\x80"}});
    for (const char* name : {"bad.flac", "bad.ogg"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> repaired;
        const auto rec = SourceTagReader::Read(make(name, tags), &repaired);
        ASSERT_TRUE(rec.has_value());
        EXPECT_EQ(rec->Title, "Caf\uFFFD au lait");
        // Each of the two invalid bytes becomes its own U+FFFD.
        EXPECT_EQ(rec->Artist, "\uFFFD\uFFFD");
        EXPECT_EQ(rec->Album, "Sound \xe2\x98\x83");
        EXPECT_EQ(rec->Composer, "\uFFFD");
        // DATE is still named as repaired even though the year taken from it shows no replacement
        // character.
        EXPECT_EQ(rec->Year, "1999");
        // Repaired names follow the order of the fields, and ALBUM is absent because it needed no
        // repair.
        EXPECT_EQ(repaired, (std::vector<std::string>{"TITLE", "ARTIST", "COMPOSER", "DATE"}));
    }
}

TEST_F(SourceTagReaderTest, FilesThatCannotBeReadGiveNothing) {
    const std::string flac = make("real.flac", {});
    const std::string ogg = make("real.ogg", {});
    const std::string flacAsOgg = m_folder.file("flac.ogg");
    const std::string oggAsFlac = m_folder.file("ogg.flac");
    // Each file now carries the extension of the other kind, so contents that do not match the
    // extension must give nothing.
    std::rename(flac.c_str(), flacAsOgg.c_str());
    std::rename(ogg.c_str(), oggAsFlac.c_str());
    // A directory whose name looks like a FLAC file.
    std::filesystem::create_directory(m_folder.file("folder.flac"));
    // A WAV file, a kind this reader gives nothing for, closes the list.
    const std::string unreadable[] = {m_folder.write("text.flac", "not a FLAC file"),
                                      m_folder.write("empty.ogg", ""),
                                      m_folder.file("missing.flac"),
                                      flacAsOgg,
                                      oggAsFlac,
                                      m_folder.file("folder.flac"),
                                      s_folder->file("tone.wav")};
    for (const auto& path : unreadable)
        EXPECT_FALSE(SourceTagReader::Read(path).has_value()) << path;
}

TEST_F(SourceTagReaderTest, EveryCarriedFieldAndTheCoverOfTheOtherKinds) {
    // Each sample is one of the other kinds, tagged with the same texts in that kind's own field
    // names.
    for (const TaggedKindSample& c : taggedKindSamples(Cover)) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> repaired{"stale"};
        const auto rec = SourceTagReader::Read(make(c.name, c.tags), &repaired);
        ASSERT_TRUE(rec.has_value());
        // No field of these samples needs repair, so the stale entry must be gone.
        EXPECT_TRUE(repaired.empty());
        EXPECT_EQ(rec->Title, "Пётр и волк");
        EXPECT_EQ(rec->Artist, "Сергей Прокофьев");
        EXPECT_EQ(rec->Album, "Musique ☃");
        EXPECT_EQ(rec->Band, "Orchestre");
        EXPECT_EQ(rec->Composer, "Prokofiev");
        EXPECT_EQ(rec->Genre, "Classical");
        EXPECT_EQ(rec->Year, "1936");
        EXPECT_EQ(rec->TrackNo, "3");
        // Each kind states its own expected track count.
        EXPECT_EQ(rec->TrackCount, c.trackCount);
        EXPECT_EQ(rec->PartOfSet, "1");
        EXPECT_EQ(rec->PartOfSetCount, "2");
        EXPECT_EQ(rec->Comment, "line one\nline two");
        EXPECT_EQ(rec->Lyrics, "Где же ты");
        EXPECT_EQ(rec->MusicBrainzTrackId, "rec-id");
        const std::map<std::string, std::string> userTexts(rec->UserTexts.begin(),
                                                           rec->UserTexts.end());
        // Unlike the FLAC and Ogg case, these samples yield no unknown MusicBrainz key.
        EXPECT_EQ(userTexts,
                  (std::map<std::string, std::string>{{"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                                                      {"REPLAYGAIN_ALBUM_PEAK", "0.988"},
                                                      {"MusicBrainz Album Id", "album-id"}}));
        EXPECT_EQ(rec->CoverMimeType, "image/png");
        EXPECT_EQ(rec->CoverData, Cover);
        // These samples leave the subtitle and encoder fields empty.
        EXPECT_EQ(rec->Subtitle, "");
        EXPECT_EQ(rec->EncodedBy, "");
    }
}

TEST_F(SourceTagReaderTest, VariantsOfTheOtherKinds) {
    struct Case {
        const char* name;
        SourceFileTags tags;
        TTagRec expected;
        std::vector<std::pair<std::string, std::string>> userTexts;
    };
    // The bytes begin with the JPEG start marker; no MIME type is set on the source tags, yet the
    // record must report image/jpeg.
    const std::string jpeg = "\xff\xd8\xff\xe0 jpeg bytes";
    SourceFileTags otherPicture = withFields({{"Title", "APE"}});
    otherPicture.coverData = jpeg;
    otherPicture.coverType = 0;
    TTagRec titleAndJpeg;
    titleAndJpeg.Title = "APE";
    titleAndJpeg.CoverMimeType = "image/jpeg";
    titleAndJpeg.CoverData = jpeg;
    TTagRec id3v2BeforeApe;
    id3v2BeforeApe.Title = "from ID3v2";
    id3v2BeforeApe.Album = "from APE";
    TTagRec fromApe;
    fromApe.Title = "APE only";
    fromApe.TrackNo = "4";
    TTagRec conductorAndSubtitle;
    conductorAndSubtitle.Conductor = "Ančerl";
    conductorAndSubtitle.Subtitle = "Op. 67";
    conductorAndSubtitle.LargerCategory = "Symphony";
    // Untagged files of four kinds must still give a record, with every compared field empty.
    const Case cases[] = {
        {"untagged.m4a", {}, {}, {}},
        {"untagged.wma", {}, {}, {}},
        {"untagged.wv", {}, {}, {}},
        {"untagged.aac", {}, {}, {}},
        {"other picture.wv", otherPicture, titleAndJpeg, {}},
        {"both tags.aac",
         withFields({{"TIT2", "from ID3v2"}, {"APE:Title", "from APE"}, {"APE:Album", "from APE"}}),
         id3v2BeforeApe,
         {}},
        {"ape only.aac", withFields({{"APE:Title", "APE only"}, {"APE:Track", "4"}}), fromApe, {}},
        {"more names.m4a",
         withFields({{"----:com.apple.iTunes:CONDUCTOR", "Ančerl"},
                     {"----:com.apple.iTunes:SUBTITLE", "Op. 67"},
                     {"©grp", "Symphony"},
                     {"----:com.apple.iTunes:MusicBrainz Release Track Id", "track-id"},
                     {"----:com.apple.iTunes:iTunNORM", "not carried"}}),
         conductorAndSubtitle,
         {{"MusicBrainz Release Track Id", "track-id"}}},
        {"more names.wma",
         withFields({{"WM/Conductor", "Ančerl"},
                     {"WM/SubTitle", "Op. 67"},
                     {"WM/ContentGroupDescription", "Symphony"},
                     {"MusicBrainz/Release Group Id", "group-id"},
                     {"WM/Mood", "not carried"}}),
         conductorAndSubtitle,
         {{"MusicBrainz Release Group Id", "group-id"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rec = SourceTagReader::Read(make(c.name, c.tags));
        ASSERT_TRUE(rec.has_value());
        EXPECT_EQ(rec->Title, c.expected.Title);
        EXPECT_EQ(rec->Album, c.expected.Album);
        EXPECT_EQ(rec->TrackNo, c.expected.TrackNo);
        EXPECT_EQ(rec->Conductor, c.expected.Conductor);
        EXPECT_EQ(rec->Subtitle, c.expected.Subtitle);
        EXPECT_EQ(rec->LargerCategory, c.expected.LargerCategory);
        EXPECT_EQ(rec->CoverMimeType, c.expected.CoverMimeType);
        EXPECT_EQ(rec->CoverData, c.expected.CoverData);
        // User texts are compared as a list, so their order counts.
        EXPECT_EQ(rec->UserTexts, c.userTexts);
    }
}

// Replaces the one place of a text in a file by bytes of the same length, which no
// tagger would write.
void replaceInFile(const std::string& path, const std::string& text, const std::string& bytes) {
    // Equal lengths keep every size and offset stored in the container valid after the swap.
    ASSERT_EQ(text.size(), bytes.size());
    std::string content = TempFolder::read(path);
    const std::size_t at = content.find(text);
    ASSERT_NE(at, std::string::npos) << path;
    // The text must occur exactly once, so the replaced bytes are certainly the field's value; a
    // failed ASSERT returns from this helper only, and the caller goes on.
    ASSERT_EQ(content.find(text, at + 1), std::string::npos) << path;
    content.replace(at, text.size(), bytes);
    // Truncates and rewrites the whole file with the changed content.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Gives the UTF-16LE code units of an ASCII text, a NUL after each byte; "Ab" becomes 'A', 0, 'b',
// 0. Only ASCII input is encoded correctly.
std::string utf16(const std::string& ascii) {
    std::string units;
    for (const char c : ascii)
        units += std::string(1, c) + '\0';
    return units;
}

// A Latin-1 "é" in a UTF-8 text, or a lone surrogate in a UTF-16 one, becomes U+FFFD;
// the rest of the field is kept and the field is named.
TEST_F(SourceTagReaderTest, BrokenTextOfTheOtherKindsIsRepairedAndNamed) {
    // The marker and both broken texts are 11 characters, so each replacement keeps the stored
    // length: 11 bytes in UTF-8, 22 in UTF-16.
    const std::string marker = "MARKER-TEXT";
    const std::string latin1 = "Caf\xe9 au lai";
    // The pair "\x00\xd8" is the little-endian unit 0xD800, a high surrogate with no low one after
    // it; the explicit length keeps the NUL.
    const std::string loneSurrogate = utf16("Caf") + std::string("\x00\xd8", 2) + utf16(" au lai");
    struct Case {
        const char* name;
        const char* key;
        std::string text; // as the file stores the marker
        std::string broken;
        const char* repairedName;
    };
    // text is how the file stores the marker: UTF-16 for WMA, UTF-8 for the rest.
    const Case cases[] = {
        {"broken.opus", "TITLE", marker, latin1, "TITLE"},
        {"broken.m4a", "©nam", marker, latin1, "©nam"},
        {"broken.wv", "Title", marker, latin1, "Title"},
        {"broken.wma", "Title", utf16(marker), loneSurrogate, "Title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second, untouched field lets the test check that only the broken field is named.
        const std::string path = make(c.name, withFields({{c.key, marker}, {"Artist", "Kept"}}));
        replaceInFile(path, c.text, c.broken);
        std::vector<std::string> repaired;
        const auto rec = SourceTagReader::Read(path, &repaired);
        ASSERT_TRUE(rec.has_value());
        // Only the broken character is replaced; the rest of the title is kept.
        EXPECT_EQ(rec->Title, "Caf\uFFFD au lai");
        EXPECT_EQ(repaired, std::vector<std::string>{c.repairedName});
    }
}

TEST_F(SourceTagReaderTest, FilesOfTheOtherKindsThatCannotBeReadGiveNothing) {
    // The explicit length keeps the leading NUL in the bytes.
    const std::string noise = std::string("\x00\x01\xfe\xff random bytes", 18);
    for (const char* name : {"noise.m4a", "noise.m4b", "noise.wma", "noise.wv", "noise.opus"})
        EXPECT_FALSE(SourceTagReader::Read(m_folder.write(name, noise)).has_value()) << name;
    EXPECT_FALSE(SourceTagReader::Read(m_folder.file("missing.aac")).has_value());
    // An AAC stream is no file TagLib checks: bytes without a tag are a file without one.
    const auto noTags = SourceTagReader::Read(m_folder.write("noise.aac", noise));
    ASSERT_TRUE(noTags.has_value());
    // The record exists but holds no field at all.
    EXPECT_TRUE(TagFields::IsEmpty(*noTags));
}

// The way a converted file is tagged: the tag page's texts (the title placeholder, auto
// numbering on) composed with the source's tags, written by the tag writer into an MP3
// made by the encoder, and read back by an independent reader.
TEST_F(SourceTagReaderTest, TheSourceTagsOfTheOtherKindsReachTheMp3Tag) {
    const std::string wav = s_folder->file("tone.wav");
    for (const TaggedKindSample& c : taggedKindSamples(Cover)) {
        SCOPED_TRACE(c.name);
        const auto source = SourceTagReader::Read(make(c.name, c.tags));
        ASSERT_TRUE(source.has_value());
        // The output name gives the title placeholder its text.
        const std::string mp3 = m_folder.file("05 - output.mp3");
        encodeMp3(wav, mp3);
        TTagRec rec;
        // The title is the file-name placeholder, as the tag page starts with it.
        rec.Title = TagFields::FileNamePlaceholder;
        TagOptions options{true, false, "-V 2 <input_file> <output_file>"};
        // ComposeTags fills the record from the source and returns whether auto numbering still
        // applies, which the writer then uses.
        options.autoNumbering = TagFields::ComposeTags(rec, *source, mp3, options.autoNumbering);
        ASSERT_TRUE(TagWriter::AddTag(mp3, 5, 9, rec, false, options));

        ReadTags tags = readTagsWithMutagen(mp3);
        // The cover frame is taken out of the merged frames, and exactly one must have been there.
        EXPECT_EQ(tags.merged.erase("APIC:"), 1u) << "the cover is checked below";
        EXPECT_EQ(tags.merged, carriedFrames(c));
        // ID3v2 picture type 3 is the front cover.
        EXPECT_EQ(tags.coverType, 3);
        EXPECT_EQ(tags.coverMimeType, "image/png");
        EXPECT_EQ(tags.coverData, Cover);
        // Removed so the next sample encodes a fresh MP3 under the same name.
        std::filesystem::remove(mp3);
    }
}

} // namespace
