/*
 * Tests how ConsoleArguments turns a command template into an argument vector and puts file paths
 * into it. Text is split on blanks and tabs, and double quotes group characters without being
 * kept; shell signs are plain characters. The paths are inserted only after splitting, so they
 * never divide or rescan. A path that stands as a whole argument and begins with '-' gets "./" in
 * front. The pipeline forms put "/dev/stdin" in place of the input, or hand the decoder the input
 * alone.
 */
#include "engine/console_arguments.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(ConsoleArguments, Split) {
    // A quote joins the characters on both sides into one argument, so "a\"b c\"d" gives "ab cd".
    // A pair of quotes with nothing between them gives an empty argument, and a quote that is
    // never closed runs to the end of the text.
    const std::pair<std::string, Args> cases[] = {
        {"", {}},
        {"   ", {}},
        {"-V 2 --vbr-new", {"-V", "2", "--vbr-new"}},
        {"  --nohist  -V\t2 ", {"--nohist", "-V", "2"}},
        {"--tt \"My Song\" -b", {"--tt", "My Song", "-b"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"\"open quote to the end", {"open quote to the end"}},
        {"$(rm -rf x) ;|&", {"$(rm", "-rf", "x)", ";|&"}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ConsoleArguments::split(text), expected) << text;
}

TEST(ConsoleArguments, PathsGoInWholeAfterSplitting) {
    // The whole path must come through as one argument, including its blanks, quotes, "$(...)",
    // backquotes and bytes that are not valid text.
    const std::string hostile = "/tmp/a b/\"q\" $(touch x) `id` \xc3\xa4\xff.wav";
    EXPECT_EQ(ConsoleArguments::withFiles(" --nohist -V 2 <input_file> <output_file>", hostile,
                                          "/out dir/o.mp3"),
              (Args{"--nohist", "-V", "2", hostile, "/out dir/o.mp3"}));
    // The batch form: quoted placeholders give the same vector.
    EXPECT_EQ(
        ConsoleArguments::withFiles("--decode \"<input_file>\" \"<output_file>\"", "/i", "/o"),
        (Args{"--decode", "/i", "/o"}));
}

// Only the first "<input_file>" and the first "<output_file>" are replaced, wherever they stand.
// Later copies stay as literal text, and placeholders inside a larger argument such as
// "--x=<input_file>,<output_file>" are replaced in place.
TEST(ConsoleArguments, OnlyTheFirstPlaceholdersAreReplaced) {
    EXPECT_EQ(ConsoleArguments::withFiles("<output_file> <input_file> <input_file>", "/i", "/o"),
              (Args{"/o", "/i", "<input_file>"}));
    EXPECT_EQ(ConsoleArguments::withFiles("--x=<input_file>,<output_file>", "/i", "/o"),
              (Args{"--x=/i,/o"}));
    EXPECT_EQ(ConsoleArguments::withFiles("<output_file>+<input_file>", "/i", "/o"),
              (Args{"/o+/i"}));
    EXPECT_EQ(ConsoleArguments::withFiles("-V 2", "/i", "/o"), (Args{"-V", "2"}));
}

// A path that is inserted is not searched again, so "<output_file>" inside the input path stays
// literal.
TEST(ConsoleArguments, PathHoldingPlaceholderTextIsNotRescanned) {
    EXPECT_EQ(
        ConsoleArguments::withFiles("<input_file> <output_file>", "/x<output_file>.wav", "/o.mp3"),
        (Args{"/x<output_file>.wav", "/o.mp3"}));
}

// Only an argument that is the path itself gets "./": "-V9.wav" becomes "./-V9.wav". In "--x=-a"
// the argument starts with "--x=", and "b-" has no leading dash, so both stay as they are.
TEST(ConsoleArguments, RelativePathWithLeadingDashCannotBecomeASwitch) {
    EXPECT_EQ(ConsoleArguments::withFiles("<input_file> <output_file>", "-V9.wav", "--help.mp3"),
              (Args{"./-V9.wav", "./--help.mp3"}));
    EXPECT_EQ(ConsoleArguments::withFiles("--x=<input_file> <output_file>", "-a", "b-"),
              (Args{"--x=-a", "b-"}));
}

// Fed by the decoder, the encoder reads /dev/stdin where the input was; the decoder gets
// the input alone, as safe from being read as a switch.
TEST(ConsoleArguments, PipelineArguments) {
    // withStandardInput takes only the output path. The input placeholder becomes "/dev/stdin",
    // and the dash rule still applies to the output.
    EXPECT_EQ(ConsoleArguments::withStandardInput("-V 2 <input_file> <output_file>", "-o.mp3"),
              (Args{"-V", "2", "/dev/stdin", "./-o.mp3"}));
    // decoderArguments returns a single argument, the path as given, with "./" added when it
    // begins with '-'. Placeholder text inside it is left alone.
    EXPECT_EQ(ConsoleArguments::decoderArguments("-x y.m4a"), (Args{"./-x y.m4a"}));
    EXPECT_EQ(ConsoleArguments::decoderArguments("/m/<output_file>.m4a"),
              (Args{"/m/<output_file>.m4a"}));
}

} // namespace
