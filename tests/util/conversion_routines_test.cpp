/*
 * Table-driven checks of the small conversion helpers: elapsed-time text, two kinds of quote
 * removal, extension extraction and forced deletion. Each table pairs an input with its exact
 * expected string and streams the input into the failure message, so a failing row names itself.
 * The deletion tests work on real files in a TempFolder and inspect existence and modes
 * afterwards.
 */
#include "util/conversion_routines.h"

#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ConversionRoutines, FormatElapsed) {
    // With drop set, a zero hours field is left out. For example, 83456 ms is 1 min 23.456 s,
    // which gives "01:23.4", or "00:01:23.4" without drop. Tenths are cut, not rounded, so 59999
    // ms shows 59.9.
    const struct {
        std::uint64_t ms;
        bool drop;
        const char* expected;
    } cases[] = {
        {83456, true, "01:23.4"},
        {83456, false, "00:01:23.4"},
        {3723400, true, "01:02:03.4"},
        {0, true, "00:00.0"},
        {99, true, "00:00.0"},
        {59999, true, "00:59.9"},
        {3600000, true, "01:00:00.0"},
        {360000000, true, "100:00:00.0"}, // hours grow past two digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatElapsed(c.ms, c.drop), c.expected) << c.ms;
}

TEST(ConversionRoutines, StripQuotes) {
    // At most one quote goes from each end, and each end independently, so an unmatched quote on
    // either side is still removed and a lone quote leaves nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"\"/a b.wav\"", "/a b.wav"},
        {"\"/a.wav", "/a.wav"},
        {"/a.wav\"", "/a.wav"},
        {"\"\"\"x\"\"", "\"\"x\""},
        {"\"", ""},
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(StripQuotes(text), expected) << text;
}

TEST(ConversionRoutines, WithoutWrappingQuotes) {
    // Quotes are removed only as a pair at both ends, so an unmatched leading quote stays. A lone
    // quote is kept because one character cannot be both ends.
    const std::pair<const char*, const char*> cases[] = {
        {"\"/a b.wav\"", "/a b.wav"},
        {"\"/a.wav", "\"/a.wav"},
        {"/a\"b.wav", "/a\"b.wav"},
        {"\"/a\"b.wav\"", "/a\"b.wav"},
        {"\"\"\"x\"\"", "\"\"x\""},
        {"\"", "\""},
        {"\"\"", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(WithoutWrappingQuotes(text), expected) << text;
}

TEST(ConversionRoutines, ExtNoDot) {
    // The extension is the text after the last dot of the final path part, in its own case. A dot
    // in a folder name does not count, and a trailing dot gives empty.
    const std::pair<const char*, const char*> cases[] = {
        {"/m/song.wav", "wav"}, {"song.TAR.Gz", "Gz"},    {"/m.d/song", ""},
        {"song.", ""},          {"/m/.hidden", "hidden"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ExtNoDot(path), expected) << path;
}

TEST(ConversionRoutines, DeleteFileForcedRemovesReadOnlyFilesAndIgnoresMissingOnes) {
    TempFolder folder;
    const std::string file = folder.write("out.mp3", "data");
    ::chmod(file.c_str(), S_IRUSR);
    // The file is made read-only first, and the call must still remove it.
    DeleteFileForced(file);
    EXPECT_NE(::access(file.c_str(), F_OK), 0);
    // A path that does not exist must pass quietly; an exception here would fail the test.
    DeleteFileForced(folder.file("missing.mp3"));
}

TEST(ConversionRoutines, DeleteFileForcedNeverChangesAMode) {
    // What cannot be deleted keeps its mode: a folder passed as the path, and a file in a
    // folder the caller may not write to.
    TempFolder folder;
    const std::string directory = folder.file("Output");
    ::mkdir(directory.c_str(), 0755);
    const std::string locked = folder.file("locked");
    ::mkdir(locked.c_str(), 0555);
    const std::string input = folder.write("locked/in.wav", "data");
    ::chmod(input.c_str(), 0644);
    // Neither call can delete its target, and the mode checks below prove that no permission
    // change was made while trying.
    DeleteFileForced(directory);
    DeleteFileForced(input);
    struct stat info {};
    ASSERT_EQ(::stat(directory.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    if (::stat(input.c_str(), &info) == 0) { // root may delete it anyway
        EXPECT_EQ(info.st_mode & 07777, 0644u);
    }
}

} // namespace
