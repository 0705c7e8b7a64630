// The runner against the real encoder, as the program uses it.
#include "engine/console_arguments.h"
#include "engine/console_runner.h"
#include "util/program_paths.h"

#include "encoder_run.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

namespace {

std::string lamePath() {
    // The default of a program folder without its own "lame": the Debian encoder.
    return ProgramPaths("/nonexistent/brevlin", "/nonexistent").defaultLamePath();
}

TEST(LameEncoder, DefaultPathFindsTheInstalledEncoder) {
    EXPECT_EQ(lamePath(), "lame");
    EXPECT_EQ(ConsoleRunner::findProgram(lamePath()), "/usr/bin/lame");
}

TEST(LameEncoder, EncodesWithProgressReachingTheSink) {
    TempFolder folder;
    // A name that a shell would mangle in every way, and that lame gets as one argument.
    const std::string input = folder.file("in \"quoted\" $(x) \xc3\xa4.wav");
    const std::string output = folder.file("out 'single' \xe2\x99\xab.mp3");
    writeSineWav(input, 1.0);
    std::vector<std::string> lines;
    const auto arguments = ConsoleArguments::withFiles(
        " --nohist -V 2 --vbr-new <input_file> <output_file>", input, output);
    EncoderRun run;
    EXPECT_EQ(run.run(lamePath(), arguments, &lines), 0u);
    // LAME's progress line shows the percentage in parentheses: "(26%)".
    static const std::regex progress(R"(\(\s*\d+%\))");
    EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& line) {
        return std::regex_search(line, progress);
    }));
    struct stat info;
    ASSERT_EQ(::stat(output.c_str(), &info), 0);
    EXPECT_GT(info.st_size, 1000);
}

TEST(LameEncoder, MissingInputFails) {
    TempFolder folder;
    std::vector<std::string> lines;
    const auto arguments = ConsoleArguments::withFiles(
        "<input_file> <output_file>", folder.file("missing.wav"), folder.file("o.mp3"));
    EXPECT_EQ(EncoderRun().run(lamePath(), arguments, &lines), 255u);
    bool reported = false;
    for (const std::string& line : lines)
        reported = reported || line.find("Can't init infile") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
