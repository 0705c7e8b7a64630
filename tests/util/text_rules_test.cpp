/*
 * Table-driven tests of the shared path and text helpers: each row holds an input and the expected
 * output of every helper, and a failing check prints the input that caused it.
 */
#include "util/case_insensitive.h"
#include "util/path_text.h"
#include "util/text_rules.h"

#include <gtest/gtest.h>

namespace {

// One table per rule of the shared text and path helpers.
TEST(TextRules, PathParts) {
    struct Case {
        const char* path;
        const char* withMp3;
        const char* folder;
        const char* name;
        const char* sibling; // of ".tmp"
    };
    // withExtension replaces from the last dot of the name only, so a dot in a folder is ignored,
    // a name with no dot gets the extension appended, and ".hidden" counts wholly as an extension;
    // folderOf gives "/a" for "/a/./song.tar.gz", but siblingPath keeps the "./".
    const Case cases[] = {
        {"/music/song.wav", "/music/song.mp3", "/music", "song.wav", "/music/.tmp"},
        {"/x.wav", "/x.mp3", "", "x.wav", "/.tmp"}, // root: empty folder part
        {"x.wav", "x.mp3", "", "x.wav", ".tmp"},    // bare name: the current folder
        {"/a.b/song", "/a.b/song.mp3", "/a.b", "song", "/a.b/.tmp"}, // dot in a folder
        {"/a/./song.tar.gz", "/a/./song.tar.mp3", "/a", "song.tar.gz", "/a/./.tmp"},
        {"/a/b/", "/a/b/.mp3", "/a/b", "", "/a/b/.tmp"},
        {"rel/dir/.hidden", "rel/dir/.mp3", "rel/dir", ".hidden", "rel/dir/.tmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withExtension(c.path, ".mp3"), c.withMp3) << c.path;
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(nameOf(c.path), c.name) << c.path;
        EXPECT_EQ(siblingPath(c.path, ".tmp"), c.sibling) << c.path;
    }
    // An empty extension strips the old one.
    EXPECT_EQ(withExtension("/a/song.wav", ""), "/a/song");
}

TEST(TextRules, TextRules) {
    struct EndCase {
        const char* text;
        const char* tail;
        bool ends;
    };
    // endsWith is case-sensitive, and an empty tail matches even an empty text.
    const EndCase ends[] = {{"a.sh", ".sh", true}, {"a.SH", ".sh", false}, {"sh", ".sh", false},
                            {"", "", true},        {"x/", "/", true},      {"x/.", "/.", true}};
    for (const auto& c : ends)
        EXPECT_EQ(endsWith(c.text, c.tail), c.ends) << c.text << " " << c.tail;

    struct SameCase {
        const char* a;
        const char* b;
        bool same;
    };
    const SameCase same[] = {{"MAIN", "main", true},
                             {"Key", "kEY", true},
                             {"a", "ab", false},
                             {"", "", true},
                             {"\xc3\x84", "\xc3\xa4", false}, // only ASCII letters fold
                             {"[", "{", false}};
    for (const auto& c : same)
        EXPECT_EQ(equalsNoCase(c.a, c.b), c.same) << c.a << " " << c.b;

    const std::pair<const char*, const char*> breaks[] = {{"one\\ntwo", "one\ntwo"},
                                                          {"\\n\\n", "\n\n"},
                                                          {"no break", "no break"},
                                                          {"back\\\\n", "back\\\n"},
                                                          {"\\", "\\"}};
    for (const auto& [text, expanded] : breaks)
        EXPECT_EQ(expandLineBreaks(text), expanded) << text;

    struct Substitution {
        const char* format;
        const char* argument;
        const char* result;
    };
    const Substitution substitutions[] = {
        {"File \"%s\" exists", "/a b", "File \"/a b\" exists"},
        {"%s and %s", "x", "x and %s"}, // only the first
        {"no place", "x", "no place"},  // nothing to replace
        {"%s", "%s\\n", "%s\\n"},       // the argument is taken as it is
    };
    for (const auto& c : substitutions)
        EXPECT_EQ(substituteArgument(c.format, c.argument), c.result) << c.format;

    // joinLines puts the separator after every line, the last one included, uses "\n" by default
    // and gives an empty text for no lines.
    EXPECT_EQ(joinLines({"a", "", "b"}), "a\n\nb\n");
    EXPECT_EQ(joinLines({"a", "b"}, "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(joinLines({}), "");
}

} // namespace
