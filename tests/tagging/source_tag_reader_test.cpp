#include "tagging/source_tag_reader.h"

#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

const std::string Cover = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\x01\xff cover", 9);

class SourceTagReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = std::make_unique<TempFolder>();
        writeSineWav(s_folder->file("tone.wav"), 0.3);
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    std::string make(const std::string& name, const SourceFileTags& tags) {
        const std::string path = m_folder.file(name);
        writeSourceFile(s_folder->file("tone.wav"), path, tags);
        return path;
    }

    static std::unique_ptr<TempFolder> s_folder;
    TempFolder m_folder;
};
std::unique_ptr<TempFolder> SourceTagReaderTest::s_folder;

TEST_F(SourceTagReaderTest, EveryCarriedFieldAndTheCoverOfBothKinds) {
    SourceFileTags tags;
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
    for (const char* name : {"song.flac", "song.OGG"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> repaired{"stale"};
        const auto rec = SourceTagReader::Read(make(name, tags), &repaired);
        ASSERT_TRUE(rec.has_value());
        EXPECT_TRUE(repaired.empty());
        EXPECT_EQ(rec->Title, "Пётр и волк");
        EXPECT_EQ(rec->Artist, "Сергей Прокофьев; 東京フィル");
        EXPECT_EQ(rec->Album, "Musique ☃");
        EXPECT_EQ(rec->Band, "Orchestre");
        EXPECT_EQ(rec->Subtitle, "Op. 67");
        EXPECT_EQ(rec->Composer, "Prokofiev");
        EXPECT_EQ(rec->Conductor, "Ančerl");
        EXPECT_EQ(rec->Genre, "Classical");
        EXPECT_EQ(rec->LargerCategory, "Symphony");
        EXPECT_EQ(rec->Year, "1936");
        EXPECT_EQ(rec->TrackNo, "3");
        EXPECT_EQ(rec->TrackCount, "12");
        EXPECT_EQ(rec->PartOfSet, "1");
        EXPECT_EQ(rec->PartOfSetCount, "2");
        EXPECT_EQ(rec->Comment, "line one\nline two");
        EXPECT_EQ(rec->CoverMimeType, "image/png");
        EXPECT_EQ(rec->CoverData, Cover);
        EXPECT_EQ(rec->EncodedBy, "");
        EXPECT_EQ(rec->EncoderSettings, "");
    }
}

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
    TTagRec countsInNumbers;
    countsInNumbers.TrackNo = "7";
    countsInNumbers.TrackCount = "9";
    countsInNumbers.PartOfSet = "2";
    countsInNumbers.PartOfSetCount = "3";
    TTagRec totalsWin;
    totalsWin.TrackNo = "7";
    totalsWin.TrackCount = "10";
    totalsWin.Comment = "the comment";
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
            const auto rec = SourceTagReader::Read(make(std::string("v") + kind, c.tags));
            ASSERT_TRUE(rec.has_value());
            EXPECT_EQ(rec->TrackNo, c.expected.TrackNo);
            EXPECT_EQ(rec->TrackCount, c.expected.TrackCount);
            EXPECT_EQ(rec->PartOfSet, c.expected.PartOfSet);
            EXPECT_EQ(rec->PartOfSetCount, c.expected.PartOfSetCount);
            EXPECT_EQ(rec->Comment, c.expected.Comment);
            EXPECT_EQ(rec->Year, c.expected.Year);
            EXPECT_EQ(rec->Title, "");
            EXPECT_EQ(rec->CoverMimeType, c.expected.CoverMimeType);
            EXPECT_EQ(rec->CoverData, c.expected.CoverData);
        }
    }
}

// ReplayGain values, MusicBrainz identifiers and lyrics go where the MP3 tag keeps them.
TEST_F(SourceTagReaderTest, ReplayGainMusicBrainzAndLyricsAreCarried) {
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
        EXPECT_EQ(rec->Artist, "\uFFFD\uFFFD");
        EXPECT_EQ(rec->Album, "Sound \xe2\x98\x83");
        EXPECT_EQ(rec->Composer, "\uFFFD");
        EXPECT_EQ(rec->Year, "1999");
        EXPECT_EQ(repaired, (std::vector<std::string>{"TITLE", "ARTIST", "COMPOSER", "DATE"}));
    }
}

TEST_F(SourceTagReaderTest, FilesThatCannotBeReadGiveNothing) {
    const std::string flac = make("real.flac", {});
    const std::string ogg = make("real.ogg", {});
    const std::string flacAsOgg = m_folder.file("flac.ogg");
    const std::string oggAsFlac = m_folder.file("ogg.flac");
    std::rename(flac.c_str(), flacAsOgg.c_str());
    std::rename(ogg.c_str(), oggAsFlac.c_str());
    std::filesystem::create_directory(m_folder.file("folder.flac"));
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

} // namespace
