// The runner against the real encoder, as the program uses it.
#include "engine/console_arguments.h"
#include "engine/console_line_sink.h"
#include "engine/console_runner.h"
#include "util/program_paths.h"

#include "temp_folder.h"
#include "wav_writer.h"

#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

namespace {

class ProgressSink : public ConsoleLineSink {
public:
    void lineFinished(int, const std::string& line) override {
        // LAME's progress line shows the percentage in parentheses: "(26%)".
        static const std::regex progress(R"(\(\s*\d+%\))");
        if (std::regex_search(line, progress))
            progressLines.push_back(line);
    }
    std::vector<std::string> progressLines;
};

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
    ProgressSink sink;
    const auto arguments = ConsoleArguments::withFiles(
        " --nohist -V 2 --vbr-new <input_file> <output_file>", input, output);
    EXPECT_EQ(ConsoleRunner().RunConsole(lamePath(), arguments, &lines, &sink), 0u);
    EXPECT_FALSE(sink.progressLines.empty());
    struct stat info;
    ASSERT_EQ(::stat(output.c_str(), &info), 0);
    EXPECT_GT(info.st_size, 1000);
}

TEST(LameEncoder, MissingInputFails) {
    TempFolder folder;
    std::vector<std::string> lines;
    const auto arguments = ConsoleArguments::withFiles(
        "<input_file> <output_file>", folder.file("missing.wav"), folder.file("o.mp3"));
    EXPECT_EQ(ConsoleRunner().RunConsole(lamePath(), arguments, &lines, nullptr), 255u);
    bool reported = false;
    for (const std::string& line : lines)
        reported = reported || line.find("Can't init infile") != std::string::npos;
    EXPECT_TRUE(reported);
}

} // namespace
