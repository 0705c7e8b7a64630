/*
 * Tests the TagFields helpers behind the MP3 tag: the file-name placeholder in the title, filling
 * empty fields from the source tags, base names of paths, the built-in and file-based pick lists,
 * and ComposeTags, which combines the typed fields, the source tags and auto numbering.
 */
#include "tagging/tag_fields.h"

#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(TagFields, FixTagRecSubstitutesTheFirstPlaceholderInTheTitle) {
    // The placeholder matches in any letter case, and only its first occurrence is replaced.
    const std::pair<const char*, const char*> cases[] = {
        {"<FILENAME>", "Track 07"},
        {"Live: <filename>", "Live: Track 07"},
        {"<FILENAME> / <FILENAME>", "Track 07 / <FILENAME>"},
        {"<FileName><FILENAME>", "Track 07<FILENAME>"},
        {"No placeholder", "No placeholder"},
        {"", ""},
    };
    for (const auto& [title, expected] : cases) {
        TTagRec rec;
        rec.Title = title;
        // The album keeps its placeholder: only the title is substituted.
        rec.Album = "<FILENAME>";
        // The path is quoted; quotes, folder and extension are dropped, leaving "Track 07".
        TagFields::FixTagRec(rec, "\"/Rip/Track 07.mp3\"");
        EXPECT_EQ(rec.Title, expected) << title;
        EXPECT_EQ(rec.Album, "<FILENAME>");
    }
}

TEST(TagFields, SourceTagsFillOnlyTheEmptyFields) {
    TTagRec source;
    source.Artist = "Source artist";
    source.Album = "Source album";
    source.Title = "Source title";
    source.Subtitle = "Source subtitle";
    source.Band = "Source band";
    source.Composer = "Source composer";
    source.Conductor = "Source conductor";
    source.Genre = "Source genre";
    source.LargerCategory = "Source grouping";
    source.TrackNo = "4";
    source.TrackCount = "12";
    source.PartOfSet = "1";
    source.PartOfSetCount = "2";
    source.Year = "1999";
    source.Comment = "Source comment";
    // Encoder fields are set on the source only to show they are never taken.
    source.EncodedBy = "never taken";
    source.EncoderSettings = "never taken";
    source.CoverMimeType = "image/png";
    source.CoverData = "png";

    TTagRec empty;
    TagFields::TakeSourceTags(empty, source);
    EXPECT_EQ(empty.Artist, source.Artist);
    EXPECT_EQ(empty.Album, source.Album);
    EXPECT_EQ(empty.Title, source.Title);
    EXPECT_EQ(empty.Subtitle, source.Subtitle);
    EXPECT_EQ(empty.Band, source.Band);
    EXPECT_EQ(empty.Composer, source.Composer);
    EXPECT_EQ(empty.Conductor, source.Conductor);
    EXPECT_EQ(empty.Genre, source.Genre);
    EXPECT_EQ(empty.LargerCategory, source.LargerCategory);
    EXPECT_EQ(empty.TrackNo, source.TrackNo);
    EXPECT_EQ(empty.TrackCount, source.TrackCount);
    EXPECT_EQ(empty.PartOfSet, source.PartOfSet);
    EXPECT_EQ(empty.PartOfSetCount, source.PartOfSetCount);
    EXPECT_EQ(empty.Year, source.Year);
    EXPECT_EQ(empty.Comment, source.Comment);
    EXPECT_EQ(empty.EncodedBy, "");
    EXPECT_EQ(empty.EncoderSettings, "");
    // The cover is taken along with the texts.
    EXPECT_EQ(empty.CoverMimeType, "image/png");
    EXPECT_EQ(empty.CoverData, "png");

    // Filled fields win, a blank text counts as filled, and the rest still come through.
    TTagRec typed;
    typed.Artist = "Typed artist";
    typed.Title = "Song 01";
    typed.TrackNo = "5";
    // A single space counts as filled, so the source genre does not replace it.
    typed.Genre = " ";
    TagFields::TakeSourceTags(typed, source);
    EXPECT_EQ(typed.Artist, "Typed artist");
    EXPECT_EQ(typed.Title, "Song 01");
    EXPECT_EQ(typed.TrackNo, "5");
    // The source's track count is taken although the track number was typed; this is plain field
    // filling, unlike ComposeTags below.
    EXPECT_EQ(typed.TrackCount, "12");
    EXPECT_EQ(typed.Genre, " ");
    EXPECT_EQ(typed.Album, "Source album");
    EXPECT_EQ(typed.CoverData, "png");
}

TEST(TagFields, BaseName) {
    // Quotes are stripped, a dot in a folder name is no extension, and only the last extension is
    // removed.
    const std::pair<const char*, const char*> cases[] = {
        {"/Out/Song 01.mp3", "Song 01"},
        {"\"/Out/Song 01.mp3\"", "Song 01"},
        {"/Out.d/no extension", "no extension"},
        {"/Out/a.b.c.mp3", "a.b.c"},
        {"plain.mp3", "plain"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(TagFields::baseName(path), name) << path;
}

TEST(TagFields, BuiltInPickLists) {
    const auto& genres = TagFields::builtInGenres();
    // The tag page's combo boxes show these same counts.
    ASSERT_EQ(genres.size(), 115u);
    EXPECT_EQ(genres.front(), "Acid");
    EXPECT_EQ(genres[5], "AlternRock");
    EXPECT_EQ(genres.back(), "Vocal");
    const auto& categories = TagFields::builtInCategories();
    EXPECT_EQ(categories,
              (std::vector<std::string>{"Ballet", "Live", "Opera", "Piano Concerto", "Sonate",
                                        "Suite", "Symphony", "Violin Concerto", "The Best Of"}));
    const auto numbers = TagFields::numberPickList();
    ASSERT_EQ(numbers.size(), 50u);
    EXPECT_EQ(numbers.front(), "1");
    EXPECT_EQ(numbers.back(), "50");
    const auto years = TagFields::yearPickList();
    // 1950 through 2100 inclusive is 151 years.
    ASSERT_EQ(years.size(), 151u);
    EXPECT_EQ(years.front(), "1950");
    EXPECT_EQ(years.back(), "2100");
}

TEST(TagFields, PickListFromFile) {
    TempFolder folder;
    const std::vector<std::string> builtIn{"built", "in"};
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
        std::vector<std::string> expected;
    };
    // A missing file falls back to the built-in list, but an existing empty file gives an empty
    // list.
    const Case cases[] = {
        {"missing.txt", nullptr, {"built", "in"}},
        {"empty.txt", "", {}},
        {"unix.txt", "Zydeco\nAmbient\n", {"Zydeco", "Ambient"}},
        {"dos.txt", "Zydeco\r\nKlezmer ünd Polka\r\nlast", {"Zydeco", "Klezmer ünd Polka", "last"}},
    };
    for (const auto& c : cases) {
        if (c.content)
            folder.write(c.name, c.content);
        EXPECT_EQ(TagFields::pickList(folder.file(c.name), builtIn), c.expected) << c.name;
    }
    // A directory exists yet cannot be read as a file, so the result is empty, not the built-in
    // list.
    std::filesystem::create_directory(folder.file("folder.txt"));
    EXPECT_TRUE(TagFields::pickList(folder.file("folder.txt"), builtIn).empty());
}

} // namespace

// A typed number keeps its own count; an empty pair takes the source's; auto numbering
// yields to the source's track number only.
TEST(TagFields, ComposeTagsKeepsNumbersWithTheirCounts) {
    TTagRec source;
    source.TrackNo = "4";
    source.TrackCount = "12";
    source.PartOfSet = "2";
    source.PartOfSetCount = "3";
    struct Case {
        const char *trackNo, *partOfSet;
        bool autoNumbering;
        const char *wantTrack, *wantTrackCount, *wantPart, *wantPartCount;
        bool runNumbers;
    };
    // The second case gets empty counts rather than the source's 12 and 3; in the third, the
    // source's track number replaces the typed 7 and ComposeTags reports auto numbering off.
    const Case cases[] = {
        {"", "", false, "4", "12", "2", "3", false},
        {"7", "1", false, "7", "", "1", "", false},
        {"7", "", true, "4", "12", "2", "3", false},
    };
    for (const Case& c : cases) {
        TTagRec rec;
        rec.TrackNo = c.trackNo;
        rec.PartOfSet = c.partOfSet;
        EXPECT_EQ(TagFields::ComposeTags(rec, source, "/o/x.mp3", c.autoNumbering), c.runNumbers);
        // Joining the four fields lets one expectation report them all at once.
        EXPECT_EQ(rec.TrackNo + "|" + rec.TrackCount + "|" + rec.PartOfSet + "|" +
                      rec.PartOfSetCount,
                  std::string(c.wantTrack) + "|" + c.wantTrackCount + "|" + c.wantPart + "|" +
                      c.wantPartCount)
            << c.trackNo << c.partOfSet << c.autoNumbering;
    }
    TTagRec untitled;
    untitled.Title = "<filename>";
    // With no source track number, auto numbering stays on and the lower-case placeholder becomes
    // the base name "x".
    EXPECT_TRUE(TagFields::ComposeTags(untitled, TTagRec(), "/o/x.mp3", true));
    EXPECT_EQ(untitled.Title, "x");
}
