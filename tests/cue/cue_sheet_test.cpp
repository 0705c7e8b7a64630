// Cue sheets as rippers write them: the disc's fields, the audio tracks in disc order
// with their text fields, their FILE and where each starts and ends, and the samples
// those positions are at.
#include "cue/cue_sheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Cue times count 75 frames per second. For example, Frames(1, 7, 12) = (60 + 7) × 75 + 12 = 5037.
constexpr qint64 Frames(int minutes, int seconds, int frames) {
    return (minutes * 60 + seconds) * 75 + frames;
}

// One expected track: its number, title, FILE, INDEX 01, INDEX 00 and end.
struct Expected {
    int number;
    const char* title;
    const char* file;
    qint64 start;
    // The INDEX 00 position, empty when the track has none or its INDEX 00 lies in a different
    // FILE.
    std::optional<qint64> gapStart;
    // The next track's INDEX 01 in the same file, even when an INDEX 00 comes first; empty for the
    // last track of a file.
    std::optional<qint64> end;
};

// A failed size ASSERT returns from this helper only, so the caller's remaining checks still run.
// SCOPED_TRACE tags each failure with the track's position.
void expectTracks(const CueSheet& cue, const std::vector<Expected>& expected) {
    ASSERT_EQ(cue.tracks().size(), expected.size());
    for (std::size_t at = 0; at < expected.size(); ++at) {
        SCOPED_TRACE(at);
        const CueSheet::Track& track = cue.tracks()[at];
        EXPECT_EQ(track.number, expected[at].number);
        EXPECT_EQ(track.title, QString::fromUtf8(expected[at].title));
        EXPECT_EQ(track.file, QString::fromUtf8(expected[at].file));
        EXPECT_EQ(track.start, expected[at].start);
        EXPECT_EQ(track.gapStart, expected[at].gapStart);
        EXPECT_EQ(track.end, expected[at].end);
    }
}

// A sheet with every field an album's sheet carries, LF line ends.
TEST(CueSheet, DiscAndTrackFields) {
    const CueSheet cue = CueSheet::fromBytes(R"(REM GENRE "Progressive Rock"
REM DATE 1973
REM DISCID 860B640B
REM COMMENT "ExactAudioCopy v1.0b3"
REM DISCNUMBER 2
REM TOTALDISCS 3
REM REPLAYGAIN_ALBUM_GAIN -7.89 dB
REM REPLAYGAIN_ALBUM_PEAK 0.988525
CATALOG 0724382975229
PERFORMER "Pink Floyd"
SONGWRITER "Waters"
TITLE "The Dark Side of the Moon"
FILE "Pink Floyd - The Dark Side of the Moon.flac" WAVE
  TRACK 01 AUDIO
    TITLE "Speak to Me"
    PERFORMER "Pink Floyd"
    SONGWRITER "Mason"
    ISRC GBN9Y1100001
    FLAGS DCP PRE
    REM REPLAYGAIN_TRACK_GAIN -6.10 dB
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    TITLE Breathe (In the Air)
    PERFORMER David Gilmour
    INDEX 00 01:05:40
    INDEX 01 01:07:12
)");
    EXPECT_EQ(cue.encoding(), "UTF-8");
    // gtest streams the message only when the check fails, when the list is nonempty, so first()
    // always has an element.
    EXPECT_TRUE(cue.badLines().isEmpty()) << cue.badLines().first();
    EXPECT_EQ(cue.remark("GENRE"), "Progressive Rock");
    EXPECT_EQ(cue.remark("DATE"), "1973");
    EXPECT_EQ(cue.remark("COMMENT"), "ExactAudioCopy v1.0b3");
    EXPECT_EQ(cue.remark("DISCNUMBER"), "2");
    EXPECT_EQ(cue.remark("TOTALDISCS"), "3");
    // Unquoted multi-word REM values are kept whole, while quoted values lose their quotes.
    EXPECT_EQ(cue.remark("REPLAYGAIN_ALBUM_GAIN"), "-7.89 dB");
    EXPECT_EQ(cue.remark("REPLAYGAIN_ALBUM_PEAK"), "0.988525");
    // A REM inside a TRACK goes to that track's remarks and is not visible through the disc's
    // remark().
    EXPECT_EQ(cue.remark("REPLAYGAIN_TRACK_GAIN"), "") << "a track's own";
    EXPECT_EQ(cue.catalog(), "0724382975229");
    EXPECT_EQ(cue.performer(), "Pink Floyd");
    EXPECT_EQ(cue.songwriter(), "Waters");
    EXPECT_EQ(cue.title(), "The Dark Side of the Moon");
    EXPECT_EQ(cue.files(), QStringList{"Pink Floyd - The Dark Side of the Moon.flac"});
    expectTracks(cue, {{1, "Speak to Me", "Pink Floyd - The Dark Side of the Moon.flac", 0,
                        std::nullopt, Frames(1, 7, 12)},
                       {2, "Breathe (In the Air)", "Pink Floyd - The Dark Side of the Moon.flac",
                        Frames(1, 7, 12), Frames(1, 5, 40), std::nullopt}});
    const CueSheet::Track& first = cue.tracks()[0];
    EXPECT_EQ(first.performer, "Pink Floyd");
    EXPECT_EQ(first.songwriter, "Mason");
    EXPECT_EQ(first.isrc, "GBN9Y1100001");
    EXPECT_EQ(first.flags, "DCP PRE");
    EXPECT_EQ(first.remarks.value("REPLAYGAIN_TRACK_GAIN"), "-6.10 dB");
    EXPECT_EQ(cue.tracks()[1].performer, "David Gilmour");
    // Track fields do not inherit the disc's values.
    EXPECT_EQ(cue.tracks()[1].songwriter, "") << "the disc's stays the disc's";
}

// Sheets of odd shapes, each with the tracks it yields.
TEST(CueSheet, TracksOfEveryShape) {
    const struct {
        const char* name;
        QByteArray sheet;
        std::vector<Expected> tracks;
    } cases[] = {
        {"one single track, CR line ends, unquoted FILE",
         "TITLE Single\rFILE single.wav WAVE\r  TRACK 01 AUDIO\r    TITLE \"Only\"\r"
         "    INDEX 01 00:00:00\r",
         {{1, "Only", "single.wav", 0, std::nullopt, std::nullopt}}},
        {"two FILE lines, two sides of an LP, CR LF",
         "FILE \"Side A.flac\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"A1\"\r\n"
         "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"A2\"\r\n"
         "    INDEX 01 04:10:33\r\nFILE \"Side B.flac\" WAVE\r\n  TRACK 03 AUDIO\r\n"
         "    TITLE \"B1\"\r\n    INDEX 01 00:00:00\r\n  TRACK 04 AUDIO\r\n"
         "    TITLE \"B2\"\r\n    INDEX 01 05:00:00\r\n",
         {{1, "A1", "Side A.flac", 0, std::nullopt, Frames(4, 10, 33)},
          {2, "A2", "Side A.flac", Frames(4, 10, 33), std::nullopt, std::nullopt},
          {3, "B1", "Side B.flac", 0, std::nullopt, Frames(5, 0, 0)},
          {4, "B2", "Side B.flac", Frames(5, 0, 0), std::nullopt, std::nullopt}}},
        {"a gap across FILEs (one file per track, gaps appended)",
         "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
         "  TRACK 02 AUDIO\n    INDEX 00 03:00:00\nFILE \"02.wav\" WAVE\n    INDEX 01 00:00:00\n",
         {{1, "", "01.wav", 0, std::nullopt, std::nullopt},
          {2, "", "02.wav", 0, std::nullopt, std::nullopt}}},
        {"a pregap not in the file and a hidden first track",
         "FILE \"image.wav\" WAVE\n  TRACK 01 AUDIO\n    PREGAP 00:02:00\n"
         "    INDEX 00 00:00:00\n    INDEX 01 00:32:10\n  TRACK 02 AUDIO\n"
         "    INDEX 01 03:00:00\n    POSTGAP 00:01:00\n",
         {{1, "", "image.wav", Frames(0, 32, 10), 0, Frames(3, 0, 0)},
          {2, "", "image.wav", Frames(3, 0, 0), std::nullopt, std::nullopt}}},
        {"a data track first and last (mixed-mode and enhanced discs)",
         "FILE \"image.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
         "  TRACK 02 AUDIO\n    TITLE \"Song\"\n    INDEX 01 10:00:00\n"
         "  TRACK 03 AUDIO\n    INDEX 01 14:00:00\n"
         "  TRACK 04 MODE2/2352\n    INDEX 01 20:00:00\n",
         {{2, "Song", "image.bin", Frames(10, 0, 0), std::nullopt, Frames(14, 0, 0)},
          {3, "", "image.bin", Frames(14, 0, 0), std::nullopt, Frames(20, 0, 0)}}},
        {"no FILE line at all",
         "TITLE \"Lost\"\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n",
         {{1, "", "", 0, std::nullopt, std::nullopt}}},
        {"a track without INDEX 01 is left out",
         "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n",
         {{1, "", "a.wav", 0, std::nullopt, std::nullopt}}},
        {"lower-case commands, tabs and blank lines",
         "file \"a.wav\" wave\n\n\ttrack 1 audio\n\t\ttitle \"x\"\n\t\tindex 01 00:00:01\n",
         {{1, "x", "a.wav", 1, std::nullopt, std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CueSheet cue = CueSheet::fromBytes(c.sheet);
        // The PREGAP, POSTGAP, lower-case, tab, blank and data-track lines in these sheets are all
        // expected to parse without a bad line. PREGAP and POSTGAP leave positions unchanged, and
        // data tracks are dropped but still end the audio track before them. An audio track keeps
        // its own number even when it comes out first, and a track with no INDEX 01 is left out
        // entirely.
        EXPECT_TRUE(cue.badLines().isEmpty());
        expectTracks(cue, c.tracks);
    }
}

// Lines that make no sense are passed over and named by number; the rest is read.
TEST(CueSheet, BrokenLinesAreSkippedAndNamed) {
    const CueSheet cue = CueSheet::fromBytes("FILE \"a.wav\" WAVE\n"
                                             "  TRACK 01 AUDIO\n"
                                             "    INDEX 01 00:61:00\n"
                                             "    INDEX 01 00:00:75\n"
                                             "    INDEX 01 00:00:00\n"
                                             "  FROBNICATE 1\n"
                                             "  TRACK xx AUDIO\n"
                                             "    INDEX 01 01:00:00\n");
    EXPECT_EQ(cue.badLines(), (QList<int>{3, 4, 6, 7}));
    ASSERT_EQ(cue.tracks().size(), 2u);
    EXPECT_EQ(cue.tracks()[0].end, Frames(1, 0, 0));
}

// Cue frames to samples: 588 at 44.1 kHz exactly, rounded to the nearest at rates that
// do not divide, the same for every track's start and end.
TEST(CueSheet, SamplePositions) {
    const struct {
        qint64 frames;
        int rate;
        qint64 sample;
    } cases[] = {{1, 44100, 588}, {75, 44100, 44100}, {Frames(74, 59, 74), 44100, 198449412},
                 {1, 48000, 640}, {1, 22050, 294},    {1, 96000, 1280},
                 {1, 11025, 147}, {1, 32000, 427},    {2, 32000, 853},
                 {1, 8000, 107},  {0, 44100, 0}};
    // Samples are frames × rate / 75, rounded to the nearest. At 32000 Hz one frame is 426.67, so
    // 427, and two frames are 853.33, so 853. At 44100 Hz, 74:59:74 is 337499 frames × 588 =
    // 198449412; frames × rate there is about 1.5e10, past the 32-bit range.
    for (const auto& c : cases)
        EXPECT_EQ(CueSheet::samplePosition(c.frames, c.rate), c.sample)
            << c.frames << " at " << c.rate;
    CueSheet::Track track;
    track.start = 75;
    track.end = 151;
    EXPECT_EQ(track.startSample(32000), 32000);
    // 151 frames at 32000 Hz give 64426.67, which rounds to 64427.
    EXPECT_EQ(track.endSample(32000), 64427);
    track.end.reset();
    EXPECT_EQ(track.endSample(32000), std::nullopt);
    EXPECT_EQ(CueSheet::parseTime("99:59:74"), Frames(99, 59, 74));
    // A time must have all three fields, and the largest valid one is 99:59:74.
    EXPECT_EQ(CueSheet::parseTime("1:2"), std::nullopt);
}

} // namespace
