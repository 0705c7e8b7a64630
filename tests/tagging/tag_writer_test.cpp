/*
 * Tests TagWriter by writing tags into real encoder output and reading them back through mutagen
 * and id3lib rather than through the writer itself. A suite-wide tone.mp3 is encoded once. Each
 * test copies it into its own TempFolder with freshMp3 and fills a TTagRec, often running
 * TagFields::FixTagRec to resolve the file-name placeholder. It then calls TagWriter::AddTag with
 * a track number, a track count, a re-encode flag and TagOptions. The checks cover frame texts,
 * text encodings, the ID3v1 tag, frames removed or kept across repeated writes, failures that must
 * leave the file unchanged, and how paths, quotes and links are handled.
 */
#include "tagging/tag_fields.h"
#include "tagging/tag_writer.h"

#include "small_file_system.h"
#include "tag_reader.h"
#include "temp_folder.h"
#include "unprivileged_child.h"
#include "wav_writer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <id3.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Frames = std::map<std::string, std::string>;

// EncoderSettingsText drops the two placeholders from this, so TSSE is expected as -V 2 --vbr-new.
const char* const Params = "-V 2 --vbr-new <input_file> <output_file>";

class TagWriterTest : public ::testing::Test {
protected:
    // Encodes once for the whole suite. freshMp3 copies the result, so every test starts from the
    // same untagged bytes and lame runs only once.
    static void SetUpTestSuite() {
        s_source = std::make_unique<TempFolder>();
        writeSineWav(s_source->file("tone.wav"), 1.0);
        encodeMp3(s_source->file("tone.wav"), s_source->file("tone.mp3"));
    }
    static void TearDownTestSuite() { s_source.reset(); }

    // A fresh untagged MP3 made by the encoder.
    std::string freshMp3(const std::string& name = "Song 01.mp3") {
        const std::string path = m_folder.file(name);
        std::filesystem::copy_file(s_source->file("tone.mp3"), path);
        return path;
    }
    static TagOptions options(bool autoNumbering = true, bool addEncoderInfo = true) {
        // Passes autoNumbering, addEncoderInfo and Params in that order to TagOptions' aggregate
        // initialisation.
        return {autoNumbering, addEncoderInfo, Params};
    }
    static TTagRec fullRecord() {
        TTagRec rec;
        rec.Artist = "Motörhead";
        rec.Album = "Ace of Spades (40th Anniversary Edition)"; // longer than ID3v1 holds
        // FixTagRec turns the placeholder into the file's base name, so with Song 01.mp3 this
        // becomes Live: Song 01.
        rec.Title = "Live: <filename>";
        rec.Subtitle = "Opus 1";
        rec.Band = "The Band";
        rec.Composer = "Lemmy";
        rec.Conductor = "Nobody";
        rec.Genre = "Hard Rock";
        rec.LargerCategory = "Live";
        rec.PartOfSet = "1";
        rec.PartOfSetCount = "2";
        rec.Year = "1980";
        rec.Comment = "first line\r\nsecond line";
        return rec;
    }

    static std::unique_ptr<TempFolder> s_source;
    TempFolder m_folder;
};
std::unique_ptr<TempFolder> TagWriterTest::s_source;

TEST_F(TagWriterTest, EveryFrameIsWrittenInBothTags) {
    const std::string path = freshMp3();
    TTagRec rec = fullRecord();
    // The path is passed in quotes, and FixTagRec and AddTag each take away one surrounding pair.
    TagFields::FixTagRec(rec, "\"" + path + "\"");
    ASSERT_TRUE(TagWriter::AddTag("\"" + path + "\"", 3, 11, rec, false, options()));
    // With auto numbering on, AddTag writes the numbers 3 and 11 back into the record.
    EXPECT_EQ(rec.TrackNo, "3");
    EXPECT_EQ(rec.TrackCount, "11");

    // Every field of fullRecord lands in its own frame. PartOfSet 1 with count 2 gives 1/2, the
    // passed numbers 3 and 11 give 3/11, and TENC and TSSE come from the encoder info option.
    const Frames expected = {
        {"TPE1", "Motörhead"},
        {"TALB", "Ace of Spades (40th Anniversary Edition)"},
        {"TIT2", "Live: Song 01"},
        {"TIT3", "Opus 1"},
        {"TPE2", "The Band"},
        {"TCOM", "Lemmy"},
        {"TPE3", "Nobody"},
        {"TCON", "Hard Rock"},
        {"TIT1", "Live"},
        {"TPOS", "1/2"},
        {"TRCK", "3/11"},
        {"TYER", "1980"},
        {"COMM", "first line\r\nsecond line"},
        {"TENC", TagWriter::EncodedByText()},
        {"TSSE", "-V 2 --vbr-new"},
    };
    const ReadTags tags = readTagsWithMutagen(path);
    EXPECT_EQ(tags.v2, expected);
    for (const auto& [id, text] : expected) {
        EXPECT_EQ(tags.v2Encoding.at(id), 0) << id << ": Latin-1 text stays Latin-1";
        EXPECT_EQ(tags.v2Count.at(id), 1) << id;
    }
    ASSERT_TRUE(tags.hasV1);
    EXPECT_EQ(tags.v1.at("TIT2"), "Live: Song 01");
    EXPECT_EQ(tags.v1.at("TPE1"), "Motörhead");
    // The ID3v1 album field keeps the first 30 characters of the album, and the ID3v1 track holds
    // just the number, 3.
    EXPECT_EQ(tags.v1.at("TALB"), "Ace of Spades (40th Anniversar");
    EXPECT_EQ(tags.v1.at("TRCK"), "3");

    // id3lib reads the same texts (as Latin-1 bytes).
    const std::pair<int, std::string> byId3lib[] = {
        {ID3FID_LEADARTIST, "Mot\xF6rhead"}, {ID3FID_TITLE, "Live: Song 01"},
        {ID3FID_TRACKNUM, "3/11"},           {ID3FID_PARTINSET, "1/2"},
        {ID3FID_CONTENTTYPE, "Hard Rock"},   {ID3FID_ENCODERSETTINGS, "-V 2 --vbr-new"},
    };
    for (const auto& [id, text] : byId3lib)
        EXPECT_EQ(readTextWithId3lib(path, id), text) << id;
}

// What a player reads, the ID3v1 tag merged in: one comment, the lyrics, the TXXX texts
// and the MusicBrainz UFID, and the ID3v1 genre byte of a genre the ID3v1 list names.
TEST_F(TagWriterTest, CommentLyricsUserTextsAndGenreAsPlayersReadThem) {
    const std::string path = freshMp3();
    TTagRec rec;
    rec.Title = "Song";
    rec.Genre = "ambient";
    rec.Comment = "One comment";
    rec.Lyrics = "Где же ты\r\nline two";
    rec.MusicBrainzTrackId = "0b2f0b6e-rec";
    rec.UserTexts = {
        {"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"}, {"MusicBrainz Album Id", "album-id"}, {"Note", "☃"}};
    // With both options off, no TRCK, TENC or TSSE frame is written, which is why the merged map
    // below has none.
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, rec, false, options(false, false)));

    const ReadTags tags = readTagsWithMutagen(path);
    // Mutagen keys COMM and USLT by description and language, TXXX by description, and UFID by
    // owner. Each entry therefore shows that the frame was written with exactly those parts.
    EXPECT_EQ(tags.merged, (Frames{{"TIT2", "Song"},
                                   {"TCON", "ambient"},
                                   {"COMM::eng", "One comment"},
                                   {"USLT::eng", "Где же ты\r\nline two"},
                                   {"UFID:http://musicbrainz.org", "0b2f0b6e-rec"},
                                   {"TXXX:REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                                   {"TXXX:MusicBrainz Album Id", "album-id"},
                                   {"TXXX:Note", "☃"}}));
    EXPECT_EQ(tags.v1GenreByte, 26);
    EXPECT_EQ(tags.v1.at("TIT2"), "Song");

    // A genre the list does not name leaves the byte unset.
    rec.Genre = "Chiptune Fusion";
    // Writing again over the same file replaces the earlier genre byte, and 255 is expected for a
    // name outside the list.
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, rec, false, options(false, false)));
    EXPECT_EQ(readTagsWithMutagen(path).v1GenreByte, 255);
}

TEST_F(TagWriterTest, TrackAndPartOfSetShapes) {
    struct Case {
        const char* number;
        const char* count;
        const char* frame; // nullptr: no frame
    };
    // Each row sets both track and part of set. A number alone stays as is, a count alone gets a
    // leading slash, both empty give no frame, both present are joined with a slash, and a single
    // space is kept rather than treated as empty.
    const Case cases[] = {
        {"5", "", "5"}, {"", "12", "/12"}, {"", "", nullptr}, {"2", "3", "2/3"}, {" ", "", " "},
    };
    for (const auto& c : cases) {
        const std::string path = freshMp3(std::string("t") + c.number + "_" + c.count + ".mp3");
        TTagRec rec;
        rec.TrackNo = c.number;
        rec.TrackCount = c.count;
        rec.PartOfSet = c.number;
        rec.PartOfSetCount = c.count;
        rec.Title = "x";
        // Auto numbering is off, so the passed 7 and 9 must not appear; only the typed texts
        // count.
        ASSERT_TRUE(TagWriter::AddTag(path, 7, 9, rec, false, options(false)));
        const ReadTags tags = readTagsWithMutagen(path);
        for (const char* id : {"TRCK", "TPOS"}) {
            if (c.frame)
                EXPECT_EQ(tags.v2.count(id) ? tags.v2.at(id) : "<none>", c.frame) << id;
            else
                EXPECT_EQ(tags.v2.count(id), 0u) << id << " " << c.number << "/" << c.count;
        }
    }
}

TEST_F(TagWriterTest, EmptyFieldRemovesTheFrameTheFileHad) {
    const std::string path = freshMp3();
    TTagRec first = fullRecord();
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, first, false, options()));

    TTagRec second;
    second.Title = "New title";
    second.Comment = "";
    // The second record has only a title, and encoder info is off. Every frame the first write
    // made is gone except TIT2, and TRCK becomes 2/2 from auto numbering.
    ASSERT_TRUE(TagWriter::AddTag(path, 2, 2, second, false, options(true, false)));
    const ReadTags tags = readTagsWithMutagen(path);
    EXPECT_EQ(tags.v2, (Frames{{"TIT2", "New title"}, {"TRCK", "2/2"}}));
    EXPECT_EQ(tags.v2Count.at("TIT2"), 1);
    EXPECT_EQ(tags.v1.at("TIT2"), "New title");
    // The ID3v1 tag is rebuilt from the new record, so the old artist is gone from it too.
    EXPECT_EQ(tags.v1.count("TPE1"), 0u);
}

TEST_F(TagWriterTest, ReencodeChangesOnlyTheEncoderFrames) {
    const std::string path = freshMp3();
    TTagRec rec = fullRecord();
    rec.Title = "Привет, 世界 🎵";
    // A parameter string with only the input placeholder still gives TSSE without that
    // placeholder.
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 4, rec, false, {true, true, "-b 128 <input_file>"}));
    const ReadTags before = readTagsWithMutagen(path);
    EXPECT_EQ(before.v2.at("TSSE"), "-b 128");

    TTagRec reencode;
    reencode.Title = "ignored";
    // The true argument marks a re-encode: the record's title is not written, and only TENC and
    // TSSE are refreshed from the new options.
    ASSERT_TRUE(TagWriter::AddTag(path, 2, 4, reencode, true, options()));
    ReadTags after = readTagsWithMutagen(path);
    EXPECT_EQ(after.v2.at("TSSE"), "-V 2 --vbr-new");
    // Texts longer than the ID3v1 fields survive: the ID3v1 tag never flows back.
    Frames unchanged = before.v2;
    unchanged["TSSE"] = "-V 2 --vbr-new";
    EXPECT_EQ(after.v2, unchanged);

    TTagRec withoutInfo;
    // Re-encoding with encoder info off drops TENC and TSSE and leaves every other frame.
    ASSERT_TRUE(TagWriter::AddTag(path, 3, 4, withoutInfo, true, options(true, false)));
    after = readTagsWithMutagen(path);
    unchanged.erase("TENC");
    unchanged.erase("TSSE");
    EXPECT_EQ(after.v2, unchanged);
    EXPECT_EQ(after.v2.at("TIT2"), "Привет, 世界 🎵");
}

TEST_F(TagWriterTest, TextBeyondLatin1IsStoredAsUnicode) {
    const std::string path = freshMp3();
    TTagRec rec;
    // The upper-case placeholder is replaced as well, inside a title that already needs Unicode.
    rec.Title = "Привет, 世界 🎵 – <FILENAME>";
    rec.Artist = "Motörhead";
    rec.Comment = "Ελληνικά\r\nzweite Zeile";
    TagFields::FixTagRec(rec, path);
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, rec, false, options(false, false)));
    const ReadTags tags = readTagsWithMutagen(path);
    EXPECT_EQ(tags.v2.at("TIT2"), "Привет, 世界 🎵 – Song 01");
    // TIT2 needs Unicode and gets encoding 1, while TPE1 in the same tag stays at 0, so the
    // encoding is chosen per frame.
    EXPECT_EQ(tags.v2Encoding.at("TIT2"), 1);
    EXPECT_EQ(tags.v2.at("COMM"), "Ελληνικά\r\nzweite Zeile");
    EXPECT_EQ(tags.v2.at("TPE1"), "Motörhead");
    EXPECT_EQ(tags.v2Encoding.at("TPE1"), 0);
    // The Latin-1 ID3v1 tag keeps what fits and leaves out the rest.
    ASSERT_TRUE(tags.hasV1);
    EXPECT_EQ(tags.v1.at("TPE1"), "Motörhead");
    // A field that cannot be Latin-1 is either empty or absent in ID3v1, and the ternary accepts
    // both.
    EXPECT_EQ(tags.v1.count("TIT2") ? tags.v1.at("TIT2") : "", "");
    EXPECT_EQ(tags.v1.count("COMM") ? tags.v1.at("COMM") : "", "");
}

TEST_F(TagWriterTest, Id3v1TakesEveryUnicodeTextThatFitsLatin1) {
    // The encoder writes its own tag texts as UTF-16 and carries them over when it
    // re-encodes an MP3; the re-encoded file gets only the encoder frames from us.
    const std::string tagged = m_folder.file("tagged.mp3");
    // lame writes these tag texts itself as UTF-16, and --id3v2-only keeps it from adding an ID3v1
    // tag.
    encodeMp3(s_source->file("tone.wav"), tagged,
              {"--tt", "Títle", "--ta", "Artist", "--tl", "Ελληνικά", "--ty", "1999", "--tc",
               "comment", "--id3v2-only"});
    const std::string path = m_folder.file("tagged_NEW.mp3");
    // Re-encoding the tagged MP3 carries its tag over, and the assertion below checks that the
    // title really arrives as UTF-16 before the test goes on.
    encodeMp3(tagged, path);
    ASSERT_EQ(readTagsWithMutagen(path).v2Encoding.at("TIT2"), 1);

    TTagRec rec;
    // With an empty record and the re-encode flag, the writer adds only the encoder frames and
    // builds the ID3v1 tag from the frames already there.
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, rec, true, options()));
    const ReadTags tags = readTagsWithMutagen(path);
    ASSERT_TRUE(tags.hasV1);
    EXPECT_EQ(tags.v1.at("TIT2"), "Títle");
    EXPECT_EQ(tags.v1.at("TPE1"), "Artist");
    EXPECT_EQ(tags.v1.at("TDRC"), "1999");
    EXPECT_EQ(tags.v1.count("COMM"), 0u) << "the comment stays in the ID3v2 tag only";
    EXPECT_EQ(tags.v2.at("COMM"), "comment");
    EXPECT_EQ(tags.v1.count("TALB") ? tags.v1.at("TALB") : "", "") << "Greek is no Latin-1";
    // The ID3v2 frames keep their texts and their encoding.
    EXPECT_EQ(tags.v2.at("TIT2"), "Títle");
    EXPECT_EQ(tags.v2Encoding.at("TIT2"), 1);
    EXPECT_EQ(tags.v2.at("TALB"), "Ελληνικά");
    EXPECT_EQ(tags.v2.at("TSSE"), "-V 2 --vbr-new");
}

TEST_F(TagWriterTest, TitlePlaceholderAloneGivesTheBaseName) {
    const std::string path = freshMp3("Track 07.mp3");
    TTagRec rec;
    // The title is only the placeholder, so it becomes the base name Track 07, without the
    // extension.
    rec.Title = TagFields::FileNamePlaceholder;
    // The album keeps the placeholder literally, because FixTagRec replaces it only in the title.
    rec.Album = "<FILENAME>";
    TagFields::FixTagRec(rec, "\"" + path + "\"");
    ASSERT_TRUE(TagWriter::AddTag("\"" + path + "\"", 1, 1, rec, false, options(false, true)));
    const ReadTags tags = readTagsWithMutagen(path);
    EXPECT_EQ(tags.v2, (Frames{{"TIT2", "Track 07"},
                               {"TALB", "<FILENAME>"},
                               {"TENC", TagWriter::EncodedByText()},
                               {"TSSE", "-V 2 --vbr-new"}}));
}

TEST_F(TagWriterTest, MissingOrUnwritableFileGivesFalse) {
    TTagRec rec;
    rec.Title = "x";
    const std::string missing = m_folder.file("gone.mp3");
    // A missing file yields false without creating it, and the record keeps its empty TrackNo even
    // though auto numbering is on.
    EXPECT_FALSE(TagWriter::AddTag("\"" + missing + "\"", 1, 1, rec, false, options()));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(rec.TrackNo, "");
    EXPECT_FALSE(TagWriter::WriteID3Tag(m_folder.path(), rec, false));

    const std::string readOnly = freshMp3("ro.mp3");
    ::chmod(readOnly.c_str(), 0444);
    ::chmod(m_folder.path().c_str(), 0755);
    // Root writes read-only files: the tag is written by a child that is not root.
    EXPECT_EQ(RunUnprivileged([&] {
                  return std::string(TagWriter::AddTag(readOnly, 1, 1, rec, false, options())
                                         ? "tagged"
                                         : "not tagged");
              }),
              "not tagged");
    EXPECT_EQ(TempFolder::read(readOnly), TempFolder::read(s_source->file("tone.mp3")));
}

TEST_F(TagWriterTest, FullDiskLeavesTheFileAsTheEncoderWroteIt) {
    SmallFileSystem disk("2m");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string encoded = TempFolder::read(s_source->file("tone.mp3"));
    const std::string path = disk.file("Song 01.mp3");
    bool sawFailure = false, sawSuccess = false;
    // From no room at all to room for every copy the tag writing makes.
    for (std::uint64_t room = 0; room <= 4 * encoded.size() + 16384; room += 4096) {
        SCOPED_TRACE("free bytes: " + std::to_string(room));
        // Each step restores the untagged file before setting the free room, so no step depends on
        // the one before.
        disk.removeFiller();
        std::filesystem::copy_file(s_source->file("tone.mp3"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        disk.leaveFree(room);
        TTagRec rec = fullRecord();
        const bool tagged = TagWriter::AddTag("\"" + path + "\"", 1, 2, rec, false, options());
        const std::string after = TempFolder::read(path);
        if (tagged) {
            sawSuccess = true;
            EXPECT_EQ(readTagsWithMutagen(path).v2.at("TALB"), rec.Album);
            EXPECT_NE(after.find(encoded), std::string::npos) << "the audio is whole";
        } else {
            sawFailure = true;
            EXPECT_EQ(after, encoded) << "the file is exactly as the encoder wrote it";
        }
        // Only the song and the filler may remain, after success and after failure alike.
        EXPECT_EQ(disk.names(), (std::vector<std::string>{"Song 01.mp3", "filler"}))
            << "no working copy is left behind";
    }
    // Both outcomes must occur, or the loop never reached the case it exists for.
    EXPECT_TRUE(sawFailure);
    EXPECT_TRUE(sawSuccess);
}

TEST_F(TagWriterTest, PathsAreUsedExactly) {
    // A double quote is part of a name; only one pair around the whole path is removed.
    const std::string quoted = freshMp3("a\"b.mp3");
    // ab.mp3 is the name the path would have if every quote were taken out, and its bytes must
    // stay untouched.
    const std::string neighbour = freshMp3("ab.mp3");
    const std::string neighbourBytes = TempFolder::read(neighbour);
    TTagRec rec;
    rec.Title = "<FILENAME>";
    TagFields::FixTagRec(rec, "\"" + quoted + "\"");
    EXPECT_EQ(rec.Title, "a\"b");
    ASSERT_TRUE(TagWriter::AddTag("\"" + quoted + "\"", 1, 1, rec, false, options()));
    EXPECT_EQ(readTagsWithMutagen(quoted).v2.at("TIT2"), "a\"b");
    EXPECT_EQ(TempFolder::read(neighbour), neighbourBytes);

    // The longest name the file system takes: id3lib's own temporary name would be longer.
    const std::string longName = std::string(251, 'n') + ".mp3";
    const std::string longPath = freshMp3(longName);
    TTagRec longRec;
    longRec.Title = "<FILENAME>";
    TagFields::FixTagRec(longRec, longPath);
    ASSERT_TRUE(TagWriter::AddTag(longPath, 1, 1, longRec, false, options()));
    EXPECT_EQ(readTagsWithMutagen(longPath).v2.at("TIT2"), std::string(251, 'n'));

    // A link is tagged through: the link stays, its file gets the tag.
    const std::string link = m_folder.file("link.mp3");
    // The link points to the long-named file, so tagging through it changes that file's TIT2.
    std::filesystem::create_symlink(longPath, link);
    TTagRec linkRec;
    linkRec.Title = "through the link";
    ASSERT_TRUE(TagWriter::AddTag(link, 1, 1, linkRec, false, options()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readTagsWithMutagen(longPath).v2.at("TIT2"), "through the link");
}

TEST(TagWriter, EncoderSettingsText) {
    // Placeholders are removed in any letter case and the result is trimmed. Each placeholder is
    // removed once, so the third row keeps its second <input_file> and the double space left where
    // the first one was.
    const std::pair<std::string, std::string> cases[] = {
        {"-V 2 --vbr-new <input_file> <output_file>", "-V 2 --vbr-new"},
        {"  -b 128 <INPUT_FILE> <Output_File>  ", "-b 128"},
        {"-b 128 <input_file> <input_file> <output_file>", "-b 128  <input_file>"},
        {"-b 128", "-b 128"},
        {"", ""},
    };
    for (const auto& [params, settings] : cases)
        EXPECT_EQ(TagWriter::EncoderSettingsText(params), settings) << params;
    EXPECT_EQ(TagWriter::EncodedByText().rfind("Brevlin 1.8 (", 0), 0u);
}

TEST_F(TagWriterTest, AutoNumberingOverridesTypedTrackTexts) {
    const std::string path = freshMp3();
    TTagRec rec;
    rec.TrackNo = "9";
    rec.TrackCount = "99";
    // Auto numbering replaces the typed 9/99 with 3/11 and writes 3 and 11 back into rec.
    ASSERT_TRUE(TagWriter::AddTag(path, 3, 11, rec, false, options(true, false)));
    EXPECT_EQ(readTagsWithMutagen(path).v2.at("TRCK"), "3/11");
    // With auto numbering off the record's own texts are used, and these are now 3 and 11 from the
    // write before.
    ASSERT_TRUE(TagWriter::AddTag(path, 3, 11, rec, false, options(false, false)));
    EXPECT_EQ(readTagsWithMutagen(path).v2.at("TRCK"), "3/11"); // the record came back filled
    rec.TrackNo = "9";
    rec.TrackCount = "99";
    ASSERT_TRUE(TagWriter::AddTag(path, 3, 11, rec, false, options(false, false)));
    EXPECT_EQ(readTagsWithMutagen(path).v2.at("TRCK"), "9/99");
}

TEST_F(TagWriterTest, CoverBecomesTheFrontCoverPicture) {
    const std::string path = freshMp3();
    // The length 11 is given because the literal holds a NUL byte that would otherwise end it.
    // With the 70000 filler bytes, the picture is 70011 bytes long.
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n\0\x01\xff", 11) + std::string(70000, 'p');
    TTagRec rec;
    rec.Title = "With cover";
    rec.CoverMimeType = "image/png";
    rec.CoverData = png;
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, rec, false, options(false, false)));
    ReadTags tags = readTagsWithMutagen(path);
    EXPECT_EQ(tags.v2Count.at("APIC"), 1);
    EXPECT_EQ(tags.coverType, 3);
    EXPECT_EQ(tags.coverMimeType, "image/png");
    EXPECT_EQ(tags.coverData, png);
    EXPECT_EQ(tags.v2.at("TIT2"), "With cover");

    // A new cover replaces the front cover; a record without one leaves it alone, and so
    // does a re-encode.
    rec.CoverMimeType = "image/jpeg";
    rec.CoverData = "\xff\xd8\xff jpeg";
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, rec, false, options(false, false)));
    TTagRec noCover;
    noCover.Title = "No cover";
    // A record without cover data keeps the jpeg picture, while its title replaces the old one.
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, noCover, false, options(false, false)));
    // The re-encode write with rec's cover changes neither the picture nor the title No cover.
    ASSERT_TRUE(TagWriter::AddTag(path, 1, 1, rec, true, options(false, false)));
    tags = readTagsWithMutagen(path);
    EXPECT_EQ(tags.v2Count.at("APIC"), 1);
    EXPECT_EQ(tags.coverMimeType, "image/jpeg");
    EXPECT_EQ(tags.coverData, "\xff\xd8\xff jpeg");
    EXPECT_EQ(tags.v2.at("TIT2"), "No cover");
}

} // namespace
