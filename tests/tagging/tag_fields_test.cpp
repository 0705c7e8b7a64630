#include "tagging/tag_fields.h"

#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(TagFields, FixTagRecSubstitutesTheFirstPlaceholderInTheTitle) {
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
        rec.Album = "<FILENAME>";
        TagFields::FixTagRec(rec, "\"/Rip/Track 07.mp3\"");
        EXPECT_EQ(rec.Title, expected) << title;
        EXPECT_EQ(rec.Album, "<FILENAME>");
    }
}

TEST(TagFields, BaseName) {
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
    std::filesystem::create_directory(folder.file("folder.txt"));
    EXPECT_TRUE(TagFields::pickList(folder.file("folder.txt"), builtIn).empty());
}

} // namespace
