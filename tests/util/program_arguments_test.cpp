/*
 * Checks ProgramArguments: a flag matches only a whole argument, ignoring ASCII case. Argument 0
 * is the program and is never counted or returned, and out-of-range indexes give an empty string.
 */
#include "util/program_arguments.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramArguments, IsParamPresentComparesWholeArgumentsWithoutCase) {
    // Argument 0 is excluded, so count is the number of real arguments, and the program path never
    // matches as a flag.
    const ProgramArguments arguments({"/opt/brevlin/brevlin", "-B", "song.wav", "-batchx", "-LP"});
    EXPECT_TRUE(arguments.IsParamPresent("-b"));
    EXPECT_TRUE(arguments.IsParamPresent("-lp"));
    EXPECT_FALSE(arguments.IsParamPresent("-batch")); // "-batchx" only begins with it
    EXPECT_FALSE(arguments.IsParamPresent("-"));
    EXPECT_FALSE(arguments.IsParamPresent("/opt/brevlin/brevlin")); // argument 0 is the program
}

TEST(ProgramArguments, ArgumentsByIndex) {
    const ProgramArguments arguments({"brevlin", "first \xff file.wav", "second"});
    EXPECT_EQ(arguments.count(), 2u);
    EXPECT_EQ(arguments.at(1), "first \xff file.wav");
    EXPECT_EQ(arguments.at(2), "second");
    // Index 3 is past the last argument and index 0 is the program, and both give an empty string.
    EXPECT_EQ(arguments.at(3), "");
    EXPECT_EQ(arguments.at(0), "");
    EXPECT_EQ(ProgramArguments().count(), 0u);
    EXPECT_FALSE(ProgramArguments().IsParamPresent("-b"));
}

TEST(ProgramArguments, NonAsciiBytesCompareAsTheyAre) {
    const ProgramArguments arguments({"brevlin", "-\xc3\xa4"});
    EXPECT_TRUE(arguments.IsParamPresent("-\xc3\xa4"));
    // Case folding reaches ASCII letters only, so two byte sequences that differ above ASCII never
    // match.
    EXPECT_FALSE(arguments.IsParamPresent("-\xc3\x84"));
}

} // namespace
