// The encoder a batch run starts before its windows exist: the run takes it over only for
// the very command it would run itself, an encoder of another command is stopped and the
// run's own writes the same partial output, and none starts where the run still has a
// question to ask.
#include "app/batch_head_start.h"
#include "app/params_rec.h"
#include "settings/lame_settings_model.h"
#include "shell/form_main.h"
#include "util/program_arguments.h"
#include "util/program_paths.h"

#include "batch_fixture.h"
#include "eventually.h"
#include "i18n/lang_ini.h"
#include "process_state.h"
#include "wav_writer.h"

#include <filesystem>

namespace {

TEST_F(BatchTest, EarlyEncoderIsTakenOverAndNotAskedAbout) {
    const std::string input = m_folder.file("in.wav");
    writeSineWav(input, 0.1);
    m_encoder.writeOutput(true);
    m_encoder.print("first|second");
    const TParamsRec params = parse({"-b", input});
    std::unique_ptr<BatchHeadStart> headStart = BatchConversion::StartEarly(params, sources());
    ASSERT_TRUE(headStart);

    BatchConversion conversion(params, sources(), m_errors, m_lang, headStart.get());
    EXPECT_EQ(runToTheEnd(conversion), 0);
    // One encoder in all; the output it wrote is no reason for the overwrite question.
    EXPECT_EQ(m_encoder.runs().size(), 1u);
    EXPECT_TRUE(m_view.questions.empty());
    EXPECT_EQ(m_view.console, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(TempFolder::read(m_folder.file("in.mp3")), "partial output");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 3)
        << "in.wav, in.mp3 and the encoder's log, no partial file";
}

// The run's own encoder replaces an early encoder of another command and writes the same
// partial output anew: one partial output in all, and no early encoder left running.
TEST_F(BatchTest, EarlyEncoderOfAnotherCommandIsStoppedAndTheRunWritesItsPartialOutput) {
    const std::string input = m_folder.file("in.wav");
    const std::string output = m_folder.file("in.mp3");
    writeSineWav(input, 0.1);
    m_encoder.writeOutput(true);
    m_encoder.waitSeconds(600);
    std::unique_ptr<BatchHeadStart> headStart =
        BatchConversion::StartEarly(parse({"-b", input}), sources());
    ASSERT_TRUE(headStart);
    ASSERT_TRUE(eventually([this] { return !m_encoder.runs().empty(); }));
    const std::string partial = headStart->partialOutput();

    m_encoder.waitSeconds(0);
    m_encoder.print("second");
    BatchConversion conversion(parse({"-b", "-LP", "--abr 128", input}), sources(), m_errors,
                               m_lang, headStart.get());
    EXPECT_EQ(runToTheEnd(conversion), 0);
    const auto runs = m_encoder.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].back(), partial);
    EXPECT_EQ(withRealOutput(runs[1], output),
              (std::vector<std::string>{"--nohist", "--abr", "128", input, output}));
    EXPECT_EQ(m_view.console, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(ProcessesWithArgument(partial).empty());
    EXPECT_EQ(TempFolder::read(output), "partial output");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), {}), 3)
        << "in.wav, in.mp3 and the encoder's log, no partial file";
}

// Where the run must ask, or must refuse, nothing starts early and nothing is touched.
TEST_F(BatchTest, NoEarlyEncoderWhereTheRunAsksOrRefuses) {
    const std::string input = m_folder.file("in.wav");
    writeSineWav(input, 0.1);
    m_folder.write("in.mp3", "mine");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"existing output without -O", {"-b", input}},
        {"missing input", {"-b", "-O", m_folder.file("missing.wav")}},
        {"output is the input", {"-b", "-O", input, input}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(BatchConversion::StartEarly(parse(c.arguments), sources()));
    }
    EXPECT_TRUE(m_encoder.runs().empty());
    EXPECT_EQ(TempFolder::read(m_folder.file("in.mp3")), "mine");
}

// The early encoder gets its settings from the files alone; they must give the very
// command the main window's settings give, or every batch run would start twice.
TEST(BatchSourcesTest, ProgramFilesGiveTheCommandOfTheWindowSettings) {
    TempFolder folder;
    const ProgramPaths paths(folder.file("brevlin"), folder.file("cfg"));
    const std::string input = folder.file("in.wav");
    std::filesystem::create_directories(paths.presetsFolder());
    folder.write("brevlin.ini", "[MAIN]\nLameExe=/opt/lame\n");
    const struct {
        const char* name;
        const char* lastSettings; // nullptr: no last settings file
        std::vector<std::string> arguments;
    } cases[] = {
        {"defaults", nullptr, {"-b", input}},
        {"last run, expert",
         "[GENERAL]\nMode=Expert\n[EXPERT_BASIC]\nBitrateType=CBR\n[EXPERT_ADVANCED]\nLAMEPriority="
         "1\n",
         {"-b", "-PF", "none", "in.mp3"}},
        {"settings file", "[GENERAL]\nMode=Simple\n", {"-b", "-PF", "insane", input}},
        {"decoding", "[GENERAL]\nMode=Expert\n", {"-b", folder.file("in.mp3")}},
    };
    folder.write("presets/insane.ini", "[GENERAL]\nMode=Expert\n[EXPERT_BASIC]\nPreset=3\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(paths.lastSettingsFile());
        if (c.lastSettings)
            folder.write("presets/__Last.ini", c.lastSettings);
        std::vector<std::string> all{paths.executable()};
        all.insert(all.end(), c.arguments.begin(), c.arguments.end());
        const ProgramArguments arguments(all);

        TParamsRec params;
        const BatchSources fromFiles = BatchSources::fromProgramFiles(paths, arguments, params);
        LangIni lang;
        TFormMain window(paths, lang);
        window.start();
        ParseProgramParams(arguments, paths.presetsFolder(), window.lameSettings(),
                           [](const std::string&) {});
        const BatchSources fromWindow =
            BatchSources::fromSettings(std::shared_ptr<const LameSettingsModel>(
                                           &window.lameSettings(), [](const LameSettingsModel*) {}),
                                       window.lamePath(), paths.presetsFolder());
        EXPECT_EQ(fromFiles.lamePath, "/opt/lame");
        EXPECT_EQ(fromFiles.lamePath, fromWindow.lamePath);
        const EncoderCommand expected = BatchConversion::CommandFor(params, fromWindow);
        EXPECT_TRUE(BatchConversion::CommandFor(params, fromFiles) == expected);
        EXPECT_EQ(fromFiles.encodingParams(), fromWindow.encodingParams());
        EXPECT_EQ(fromFiles.decodingParams(), fromWindow.decodingParams());
    }
}

} // namespace
