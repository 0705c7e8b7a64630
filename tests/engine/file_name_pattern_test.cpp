/*
 * Checks that FileNamePattern turns tags into a relative output path ending in ".mp3".
 * Placeholders such as <artist> are filled from a TTagRec, and text tied to an empty field is
 * dropped along with it, as are empty folders. The input file's name is used when nothing is left.
 * Values are cleaned of slashes, NULs, leading dots and blanks, and names are cut to a byte limit
 * at UTF-8 character boundaries. It also checks track padding, disc detection and the disc prefix
 * for albums of several discs.
 */
#include "engine/file_name_pattern.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Three levels: artist folder, album folder, then the file name.
const std::string Album = "<artist>/<album>/<track> - <title>";

// Builds a tag record with only these fields set; the track and the track count default to empty.
TTagRec tags(const std::string& artist, const std::string& album, const std::string& title,
             const std::string& track = "", const std::string& trackCount = "") {
    TTagRec rec;
    rec.Artist = artist;
    rec.Album = album;
    rec.Title = title;
    rec.TrackNo = track;
    rec.TrackCount = trackCount;
    return rec;
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// Round-trips through QString, which replaces invalid UTF-8, so any half character left by a cut
// makes the texts differ.
bool isWholeUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).toUtf8().toStdString() ==
           text;
}

} // namespace

TEST(FileNamePattern, NamesTheOutputAfterItsTags) {
    TTagRec withDisc = tags("A", "B", "T", "5", "12");
    withDisc.PartOfSet = "2";
    withDisc.PartOfSetCount = "3";
    TTagRec everything = withDisc;
    everything.Band = "Various";
    everything.Year = "1999";
    everything.Genre = "Ambient";
    // Both values start with dots, which are stripped so no hidden or parent folder name results.
    TTagRec dotted = tags("...And Justice", ".hidden", "T", "1");
    // Each row is a pattern, the tags and the expected path, checked against the same input file
    // "/m/01 - Café Müller.flac". Its name without extension, "01 - Café Müller", fills <filename>
    // and is the fallback when every field is empty.
    struct Case {
        const char* what;
        std::string pattern;
        TTagRec tags;
        std::string expected;
    } cases[] = {
        {"every field", Album, tags("A", "B", "T", "5", "12"), "A/B/05 - T.mp3"},
        {"no track: its separator goes", Album, tags("A", "B", "T"), "A/B/T.mp3"},
        {"no title: its separator goes", Album, tags("A", "B", "", "7"), "A/B/07.mp3"},
        {"an empty folder is dropped", Album, tags("A", "", "T", "1"), "A/01 - T.mp3"},
        {"no folder at all", Album, tags("", "", "T", "1"), "01 - T.mp3"},
        {"nothing: the input's name", Album, tags("", "", ""), "01 - Café Müller.mp3"},
        {"a middle field missing", "<artist> - <album> - <title>", tags("A", "", "T"), "A - T.mp3"},
        {"text before a missing field", "(<year>) <album>", tags("", "B", ""), "B.mp3"},
        {"text after a missing field", "<album> (<year>)", tags("", "B", ""), "B.mp3"},
        {"disc and track", "<disc>-<track> <title>", withDisc, "2-05 T.mp3"},
        {"no disc", "<disc>-<track> <title>", tags("", "", "T", "5", "12"), "05 T.mp3"},
        {"the other fields", "<albumartist>/<year> <genre>/<filename>", everything,
         "Various/1999 Ambient/01 - Café Müller.mp3"},
        {"any letter case; unknown placeholders stay", "<ARTIST>/<Mood> <title>",
         tags("A", "", "T"), "A/<Mood> T.mp3"},
        {"slashes in values", Album, tags("AC/DC", "Back/Black", "a/b", "1"),
         "AC_DC/Back_Black/01 - a_b.mp3"},
        {"NUL in a value", Album, tags(std::string("A\0B", 3), "", "T"), "A_B/T.mp3"},
        {"leading dots", Album, dotted, "And Justice/hidden/01 - T.mp3"},
        {"a title of dots only", "<title>", tags("", "", ".."), "01 - Café Müller.mp3"},
        {"'..' as a whole folder name", Album, tags("..", "../..", "T"), "_../T.mp3"},
        {"'..' and a leading '/' in the pattern", "/../<artist>/./<title>", tags("A", "", "T"),
         "A/T.mp3"},
        {"blanks around values", Album, tags("  A ", " ", " T "), "A/T.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNamePattern(c.pattern).relativePath(c.tags, "/m/01 - Café Müller.flac"),
                  c.expected)
            << c.what;
}

TEST(FileNamePattern, LongNamesAreCutAtACharacterBoundary) {
    // Three bytes per character: 200 of them are 600 bytes.
    const std::string title = repeated("日", 200);
    const std::string artist = repeated("Ж", 150) + "x"; // 301 bytes
    const std::string path =
        FileNamePattern(Album).relativePath(tags(artist, "B", title, "3"), "/m/x.flac");
    // The folder is the first path component and the file the last.
    const std::string folder = path.substr(0, path.find('/'));
    const std::string file = path.substr(path.rfind('/') + 1);
    // 150 two-byte "Ж" plus "x" is 301 bytes, cut to 127 characters (254 bytes), since a 128th
    // would need 256; the trailing "x" goes too.
    EXPECT_EQ(folder, repeated("Ж", 127));
    EXPECT_LE(file.size(), FileNamePattern::MaxNameBytes);
    // Only the title is shortened: the "03 - " prefix and the ".mp3" suffix stay whole, and 83
    // characters would already take 258 bytes.
    EXPECT_EQ(file, "03 - " + repeated("日", 82) + ".mp3"); // 5 + 246 + 4 bytes
    EXPECT_TRUE(isWholeUtf8(path));
}

TEST(FileNamePattern, TrackNumbersArePaddedToSortInOrder) {
    struct Case {
        // A track is padded to two digits, or to as many digits as a numeric count has ("5" of
        // "120" gives "005"). A count of "007" counts as 7, a number already as long stays, a
        // non-numeric "A1" is unchanged and an empty number stays empty.
        std::string number, count, expected;
    } cases[] = {{"5", "", "05"},     {"5", "12", "05"}, {"05", "", "05"},
                 {"5", "120", "005"}, {"12", "9", "12"}, {"7", "007", "07"},
                 {"A1", "12", "A1"},  {"", "12", ""},    {"100", "", "100"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileNamePattern::trackText(c.number, c.count), c.expected)
            << c.number << "/" << c.count;
}

// A file of an album of several discs has its disc in front of its track, "1-01", so the
// discs' tracks of one number keep names of their own.
TEST(FileNamePattern, TheDiscGoesInFrontOfTheTrackOfAnAlbumOfSeveralDiscs) {
    // Track 1 of 12, with the disc fields set as given.
    const auto onDisc = [](const std::string& part, const std::string& count) {
        TTagRec rec = tags("A", "B", "T", "1", "12");
        rec.PartOfSet = part;
        rec.PartOfSetCount = count;
        return rec;
    };
    struct Case {
        const char* what;
        std::string pattern;
        TTagRec tags;
        // Passed to relativePath: whether a disc may be put in front of the track at all.
        bool discBeforeTrack;
        std::string expected;
    } cases[] = {
        {"disc in front", Album, onDisc("2", "2"), true, "A/B/2-01 - T.mp3"},
        {"one disc: the track alone", Album, onDisc("1", "1"), false, "A/B/01 - T.mp3"},
        {"a part of set written 1/2", Album, onDisc("1/2", ""), true, "A/B/1-01 - T.mp3"},
        {"no disc number: the track alone", Album, onDisc("", "2"), true, "A/B/01 - T.mp3"},
        {"no track: no disc either", Album,
         [&] {
             TTagRec rec = onDisc("2", "2");
             rec.TrackNo.clear();
             return rec;
         }(),
         true, "A/B/T.mp3"},
        {"a pattern that names the disc keeps it where it says", "<disc>.<track> <title>",
         onDisc("2", "2"), true, "2.01 T.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNamePattern(c.pattern).relativePath(c.tags, "/m/x.flac", c.discBeforeTrack),
                  c.expected)
            << c.what;
    // severalDiscs needs a numeric count above one, taken from PartOfSetCount or from after the
    // slash; a count of "x" gives false. discNumber keeps the part before any slash.
    struct DiscCase {
        std::string part, count;
        bool several;
        std::string number;
    } discCases[] = {{"1", "2", true, "1"},   {"1", "1", false, "1"}, {"2/3", "", true, "2"},
                     {"1/1", "", false, "1"}, {"", "", false, ""},    {"1", "x", false, "1"}};
    for (const auto& c : discCases) {
        EXPECT_EQ(FileNamePattern::severalDiscs(onDisc(c.part, c.count)), c.several)
            << c.part << " of " << c.count;
        EXPECT_EQ(FileNamePattern::discNumber(onDisc(c.part, c.count)), c.number);
    }
}

TEST(FileNamePattern, KnowsWhetherItNamesFolders) {
    // A pattern naming folders is one with a "/"; a pattern of blanks only counts as empty.
    EXPECT_TRUE(FileNamePattern(Album).namesFolders());
    EXPECT_FALSE(FileNamePattern("<track> - <title>").namesFolders());
    EXPECT_TRUE(FileNamePattern("  ").isEmpty());
    EXPECT_FALSE(FileNamePattern("<title>").isEmpty());
}
