/*
 * Checks the batch conversion against the fake encoder. Each run test parses a command line, runs
 * a BatchConversion to its end through the fixture, and then reads back the arguments the encoder
 * logged, the log lines, captions and questions the recorder caught, and the error log.
 * withRealOutput swaps the partial output that the encoder was handed for the real output name
 * before the argument lists are compared. Some tests call CommandFor to get the command without
 * running anything. Others set the fake encoder's exit code and printed lines to check the status,
 * logging and cleanup.
 */
#include "batch_fixture.h"

#include "engine/console_arguments.h"
#include "settings/lame_params.h"
#include "settings/lame_settings_file.h"
#include "settings/lame_settings_model.h"

#include "i18n/lang_ini.h"
#include "source_file_writer.h"
#include "tag_reader.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <filesystem>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

using Arguments = std::vector<std::string>;

// Builds the encoder's argument list from each switch combination. The fixture's encodingParams
// always returns "-V 2 --vbr-new", so a "-PF" case shows whether the preset file's text was taken,
// not what that text says.
TEST_F(BatchTest, ParameterShapes) {
    // The sources hold only a few header bytes. The fixture's notOfItsKind accepts every file, so
    // no test here depends on real audio.
    const std::string wav = m_folder.write("in.wav", "RIFF");
    const std::string mp3 = m_folder.file("in.mp3");
    const std::string ogg = m_folder.write("in.ogg", "OggS");
    // The upper-case extension still counts as FLAC in the "FLAC is encoded like a WAV" case.
    const std::string flac = m_folder.write("in.FLAC", "fLaC");
    const std::string opus = m_folder.write("in.opus", "OggS");
    const std::string m4a = m_folder.write("in.m4a", "....ftyp");
    const std::string au = m_folder.write("in.au", ".snd");
    std::filesystem::create_directories(m_folder.file("presets"));
    // Only this preset exists, so "-PF Missing" finds no file and adds nothing.
    m_folder.write("presets/Radio.ini", "[GENERAL]\n");
    const std::string mp3Out = m_folder.file("in.mp3");
    const struct {
        const char* name;
        Arguments arguments;
        Arguments expected;
    } cases[] = {
        {"no switches", {"-b", wav}, {"--nohist", wav, m_folder.file("in.mp3")}},
        {"-PF with an existing file",
         {"-b", "-PF", "Radio", wav},
         {"--nohist", "-V", "2", "--vbr-new", wav, mp3Out}},
        {"-PF with a missing file adds nothing",
         {"-b", "-PF", "Missing", wav},
         {"--nohist", wav, mp3Out}},
        {"-PRESET",
         {"-b", "-PRESET", "extreme", wav},
         {"--nohist", "--preset", "extreme", wav, mp3Out}},
        {"-PRESET last", {"-b", wav, "-PRESET"}, {"--nohist", "--preset", "standard", wav, mp3Out}},
        {"-LP",
         {"-b", "-LP", "-q 0 --tt \"A title\"", wav},
         {"--nohist", "-q", "0", "--tt", "A title", wav, mp3Out}},
        {"all three in order",
         {"-b", "-LP", "-q 0", "-PRESET", "medium", "-PF", "Radio", wav},
         {"--nohist", "-V", "2", "--vbr-new", "--preset", "medium", "-q", "0", wav, mp3Out}},
        {"MPEG audio: decoding parameters only",
         {"-b", "-PF", "Radio", "-PRESET", "x", "-LP", "-q 0", mp3},
         {"--decode", "-t", mp3, m_folder.file("in.wav")}},
        {"FLAC is encoded like a WAV",
         {"-b", "-PF", "Radio", flac},
         {"--nohist", "-V", "2", "--vbr-new", flac, mp3Out}},
        {"Ogg Vorbis is encoded like a WAV",
         {"-b", "-PRESET", "x", ogg},
         {"--nohist", "--preset", "x", ogg, mp3Out}},
        {"Opus is encoded like a WAV",
         {"-b", "-PF", "Radio", opus},
         {"--nohist", "-V", "2", "--vbr-new", opus, mp3Out}},
        {"M4A reaches the encoder through the decoder",
         {"-b", "-PF", "Radio", m4a},
         {"--nohist", "-V", "2", "--vbr-new", "/dev/stdin", mp3Out}},
        {"other kind: -PF adds nothing, output .wav",
         {"-b", "-PF", "Radio", "-PRESET", "x", au},
         {"--nohist", "--preset", "x", au, m_folder.file("in.wav")}},
        {"a value that looks like a switch",
         {"-b", "-PRESET", "-b", wav},
         {"--nohist", "--preset", "-b", wav, mp3Out}},
        {"three file arguments: the first is ignored",
         {"-b", ogg, wav, m_folder.file("third.mp3")},
         {"--nohist", wav, m_folder.file("third.mp3")}},
        {"named output",
         {"-b", "-O", wav, m_folder.file("out/named.mp3")},
         {"--nohist", wav, m_folder.file("out/named.mp3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed so that m_encoder.runs() reports only this case's run.
        std::filesystem::remove(m_folder.file("arguments.log"));
        m_folder.write("in.mp3", "ID3");
        m_folder.write("in.wav", "RIFF");
        // Outputs that exist are overwritten without a question here.
        Arguments arguments = c.arguments;
        // Putting "-O" right after "-b" avoids the overwrite question for the in.mp3 written
        // above. In the "looks like a switch" case the line becomes -b -O -PRESET -b wav, and the
        // second "-b" is still read as the preset's value.
        arguments.insert(arguments.begin() + 1, "-O");
        EXPECT_EQ(run(arguments), 0);
        const auto runs = m_encoder.runs();
        ASSERT_EQ(runs.size(), 1u);
        // The last expected argument is the real output. For example, "all three in order" shows
        // that the parts follow a fixed order whatever the command-line order: settings text, then
        // "--preset medium", then the "-LP" text.
        EXPECT_EQ(withRealOutput(runs.front(), c.expected.back()), c.expected);
    }
}

// The settings' priority goes with the settings' text only: a "-PF" encoding and every
// decoding get it, "-PRESET" and "-LP" alone run at the program's own level.
TEST_F(BatchTest, NiceValueComesWithTheSettingsText) {
    const std::string wav = m_folder.file("in.wav");
    const std::string m4a = m_folder.file("in.m4a");
    const std::string mp3 = m_folder.file("in.mp3");
    std::filesystem::create_directories(m_folder.file("presets"));
    m_folder.write("presets/Radio.ini", "[GENERAL]\n");
    BatchSources batchSources = sources();
    // Decoding gets 19 and encoding gets 10, so the expected value shows which of the two, if
    // either, was applied.
    batchSources.niceValue = [](bool decoding) { return decoding ? 19 : 10; };
    const struct {
        const char* name;
        Arguments arguments;
        Arguments expected;
        std::optional<int> niceValue;
        Arguments decoderArguments; // empty: no decoder
    } cases[] = {
        {"-PF",
         {"-b", "-PF", "Radio", wav},
         {"--nohist", "-V", "2", "--vbr-new", wav, m_folder.file("in.mp3")},
         10,
         {}},
        {"-PF through the decoder",
         {"-b", "-PF", "Radio", m4a},
         {"--nohist", "-V", "2", "--vbr-new", "/dev/stdin", m_folder.file("in.mp3")},
         10,
         {m4a}},
        {"-PRESET",
         {"-b", "-PRESET", "extreme", wav},
         {"--nohist", "--preset", "extreme", wav, m_folder.file("in.mp3")},
         std::nullopt,
         {}},
        {"-LP",
         {"-b", "-LP", "-q 0", wav},
         {"--nohist", "-q", "0", wav, m_folder.file("in.mp3")},
         std::nullopt,
         {}},
        {"decode",
         {"-b", "-PRESET", "x", mp3},
         {"--decode", "-t", mp3, m_folder.file("in.wav")},
         19,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EncoderCommand command =
            BatchConversion::CommandFor(parse(c.arguments), batchSources);
        EXPECT_EQ(command.program, m_lamePath);
        EXPECT_EQ(command.arguments, c.expected);
        EXPECT_EQ(command.niceValue, c.niceValue);
        // Only the M4A source gets a decoder, with the source as its single argument. Its encoder
        // then reads "/dev/stdin".
        ASSERT_EQ(command.decoder.has_value(), !c.decoderArguments.empty());
        if (command.decoder) {
            EXPECT_EQ(command.decoder->arguments, c.decoderArguments);
        }
    }
}

// Saves two preset files that differ in mode, runs each one through "-PF", and expects the encoder
// to get exactly what GetEncodingParams derives from the settings the file loaded.
TEST_F(BatchTest, PresetFileInSimpleAndExpertMode) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    std::filesystem::create_directories(m_folder.file("presets"));
    LameSettings simple;
    simple.GENERAL.Mode = ModeChoice::Simple;
    simple.SIMPLE.Quality.setPosition(3);
    LameSettings expert;
    expert.GENERAL.Mode = ModeChoice::Expert;
    expert.EXPERT_BASIC.BitrateType = BitrateTypeChoice::CBR;
    ASSERT_TRUE(SaveLameSettings(m_folder.file("presets/Simple.ini"), simple));
    ASSERT_TRUE(SaveLameSettings(m_folder.file("presets/Expert.ini"), expert));
    std::vector<Arguments> expected;
    for (const char* name : {"Simple", "Expert"}) {
        SCOPED_TRACE(name);
        auto model = std::make_shared<LameSettingsModel>();
        ParseParamsActions actions;
        actions.presetsFolder = m_folder.file("presets");
        // "-PF" reaches the model only through this action. Without it the model would keep its
        // defaults, and both runs would get the same command.
        actions.loadLameSettings = [&model](const std::string& path) {
            model->LoadLameSettings(path);
        };
        const TParamsRec params = ParseParams({"-b", "-O", "-PF", name, wav}, actions);
        BatchSources batchSources =
            BatchSources::fromSettings(model, m_lamePath, m_folder.file("presets"));
        // The fixture's facts are copied in so the four-byte "RIFF" input is not rejected as a bad
        // WAV.
        batchSources.facts = sources().facts;
        BatchConversion conversion(params, batchSources, m_errors, m_lang);
        std::filesystem::remove(m_folder.file("arguments.log"));
        EXPECT_EQ(runToTheEnd(conversion), 0);
        Arguments arguments = ConsoleArguments::split(GetEncodingParams(model->settings(), true));
        arguments.insert(arguments.begin(), "--nohist");
        arguments.push_back(wav);
        arguments.push_back(m_folder.file("in.mp3"));
        EXPECT_EQ(withRealOutput(m_encoder.runs().front(), arguments.back()), arguments);
        expected.push_back(arguments);
    }
    // Different commands prove that each file's own content reached the encoder.
    EXPECT_NE(expected[0], expected[1]);
}

TEST_F(BatchTest, PathsThatLookLikeSwitchesStayFileNames) {
    const std::string previous = std::filesystem::current_path();
    // Run from inside the folder so that the names are relative and start with "-".
    std::filesystem::current_path(m_folder.path());
    m_folder.write("-in.wav", "RIFF");
    const int status = run({"-b", "-LP", "-V 2", "-in.wav", "-out.mp3"});
    // Restored right after the run, so later tests do not run inside the temporary folder.
    std::filesystem::current_path(previous);
    EXPECT_EQ(status, 0);
    const Arguments arguments = m_encoder.runs().front();
    // The "-LP" text is split into "-V" and "2". The relative input gets a "./" prefix, so the
    // encoder cannot read it as a switch.
    EXPECT_EQ(Arguments(arguments.begin(), arguments.end() - 1),
              (Arguments{"--nohist", "-V", "2", "./-in.wav"}));
    // The partial output of "-out.mp3" cannot be read as a switch either.
    EXPECT_EQ(arguments.back().rfind("/", 0), 0u) << arguments.back();
    // The output ends up under its own name in the current folder.
    EXPECT_TRUE(exists(m_folder.file("-out.mp3")));
}

TEST_F(BatchTest, ExitStatusIsTheEncodersCode) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    // Codes up to 255 come back unchanged. "-O" keeps a leftover in.mp3, should one exist, from
    // raising a question between passes.
    for (int code : {0, 1, 3, 254, 255}) {
        m_encoder.exitWith(code);
        EXPECT_EQ(run({"-b", "-O", wav}), code);
    }
}

TEST_F(BatchTest, SuccessLogsOkElapsedTimeAndDone) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    EXPECT_EQ(run({"-b", wav}), 0);
    EXPECT_TRUE(m_view.prepared);
    EXPECT_EQ(m_view.captions, Arguments{"Encoding..."});
    // A successful file logs four lines: "OK", a rule of 56 slashes, the elapsed time, and "Done".
    ASSERT_EQ(m_view.log.size(), 4u);
    EXPECT_EQ(m_view.log[0], "OK");
    EXPECT_EQ(m_view.log[1], std::string(56, '/'));
    EXPECT_EQ(m_view.log[2].rfind("Elapsed time : 00:", 0), 0u) << m_view.log[2];
    EXPECT_EQ(m_view.log[3], "Done");
    EXPECT_EQ(m_view.abortCaption, "Close");
    EXPECT_EQ(m_errors.ErrorCount(), 0);
    EXPECT_FALSE(exists(m_folder.file("Errors.log")));
    EXPECT_TRUE(m_view.questions.empty());
}

// The content is not FLAC, so reading its tags fails. The run still ends with status 0 and keeps
// the encoder's output untagged.
TEST_F(BatchTest, UnreadableSourceTagsAreLoggedAndTheOutputKept) {
    const std::string flac = m_folder.write("in.flac", "not a FLAC file");
    m_encoder.writeOutput(true);
    EXPECT_EQ(run({"-b", flac}), 0);
    EXPECT_EQ(TempFolder::read(m_folder.file("in.mp3")), "partial output"); // untagged
    EXPECT_EQ(m_view.log[0], "OK");
    EXPECT_EQ(m_view.log[1], std::string(56, '/'));
    ASSERT_EQ(m_errors.ErrorCount(), 1);
    // Index 3 is the first line after the entry's three header lines, "(T)", "Module:  Main" and
    // "Functions:  …". The time function here always returns "T".
    EXPECT_EQ(m_errors.lines()[3], "Cannot read the tags of \"" + flac + "\"");
}

TEST_F(BatchTest, SourceTagsThatAreNotUtf8AreCarriedAndLogged) {
    writeSineWav(m_folder.file("tone.wav"), 0.1);
    SourceFileTags latin1;
    // The byte 0xE9 on its own is not valid UTF-8, so the title must be repaired when it is
    // carried over.
    latin1.fields = {{"TITLE", "Caf\xe9"}};
    const std::string flac = m_folder.file("in.flac");
    writeSourceFile(m_folder.file("tone.wav"), flac, latin1);
    m_encoder.writeOutput(true);
    EXPECT_EQ(run({"-b", flac}), 0);
    // The bad byte becomes U+FFFD in the ID3 title, and the rest of the title is kept.
    EXPECT_EQ(readTagsWithMutagen(m_folder.file("in.mp3")).v2["TIT2"], "Caf\uFFFD");
    ASSERT_EQ(m_errors.ErrorCount(), 1);
    EXPECT_EQ(m_errors.lines()[3],
              "Some tags of \"" + flac + "\" are not valid UTF-8; they were repaired or left out");
}

// With exit code 3 the partial output is deleted. The error entry ends with the returned value and
// a rule of 49 slashes.
TEST_F(BatchTest, FailedRunRemovesItsOutputAndAppendsTheErrorLog) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    m_encoder.writeOutput(true);
    m_encoder.exitWith(3);
    EXPECT_EQ(run({"-b", wav}), 3);
    EXPECT_FALSE(exists(m_folder.file("in.mp3")));
    EXPECT_EQ(m_view.log.front(), "Error!");
    EXPECT_EQ(TempFolder::read(m_folder.file("Errors.log")),
              "(T)\nModule:  Main\nFunctions:  Encoding\nError!\nReturned value :3\n" +
                  std::string(49, '/') + "\n");
}

// The entry says why the encoder failed in its own last words, naming the real output
// where the encoder saw the partial one.
TEST_F(BatchTest, FailureEntryCarriesTheEncodersLastLines) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    // Each "|" ends one printed line. The first printed line and the blank line do not reach the
    // error entry.
    m_encoder.print("LAME 3.100|  |first reason|second reason|Can't init outfile|");
    m_encoder.exitWith(255);
    EXPECT_EQ(run({"-b", wav}), 255);
    ASSERT_EQ(m_errors.ErrorCount(), 1);
    const std::vector<std::string> expected{"Error!", "Returned value :255", "first reason",
                                            "second reason", "Can't init outfile"};
    // Skips the three header lines and drops the closing rule of slashes.
    EXPECT_EQ(std::vector<std::string>(m_errors.lines().begin() + 3, m_errors.lines().end() - 1),
              expected);
}

// The run does not stop at the missing input. The error count of 2 is the missing-file entry plus
// the entry for the encoder's failure.
TEST_F(BatchTest, MissingInputIsLoggedAndTheEncoderStillRuns) {
    m_encoder.exitWith(255);
    EXPECT_EQ(run({"-b", m_folder.file("missing.wav")}), 255);
    EXPECT_EQ(m_encoder.runs().size(), 1u);
    EXPECT_EQ(m_errors.ErrorCount(), 2);
    EXPECT_EQ(m_errors.lines()[3],
              "File \"" + m_folder.file("missing.wav") + "\" does not exists!");
}

TEST_F(BatchTest, ErrorLogIsNotSavedWhenSwitchedOff) {
    m_errors.bSaveErrorLog = false;
    m_encoder.exitWith(2);
    EXPECT_EQ(run({"-b", m_folder.write("in.wav", "RIFF")}), 2);
    EXPECT_FALSE(exists(m_folder.file("Errors.log")));
}

// The question is asked for every answer. The encoder exits with 9 where it must not run, so a run
// against the answer would show up as status 9 instead of 0.
TEST_F(BatchTest, OverwriteQuestion) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    const struct {
        QueryAnswer answer;
        bool converts;
    } cases[] = {{QueryAnswer::Yes, true},
                 {QueryAnswer::YesToAll, true},
                 {QueryAnswer::No, false},
                 {QueryAnswer::NoToAll, false},
                 {QueryAnswer::Closed, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        std::filesystem::remove(m_folder.file("arguments.log"));
        m_folder.write("in.mp3", "old");
        m_view.questions.clear();
        m_view.answer = c.answer;
        m_encoder.exitWith(c.converts ? 0 : 9);
        EXPECT_EQ(run({"-b", wav}), 0);
        ASSERT_EQ(m_view.questions.size(), 1u);
        EXPECT_EQ(m_view.questions.front(), "File \"" + m_folder.file("in.mp3") +
                                                "\" already exists!\nDo you wish to overwrite it?");
        EXPECT_EQ(m_encoder.runs().size(), c.converts ? 1u : 0u);
        // The existing output is never removed, whether the answer declines or allows the
        // conversion.
        EXPECT_TRUE(exists(m_folder.file("in.mp3")));
    }
    m_view.questions.clear();
    m_encoder.exitWith(0);
    // "-O" skips the question altogether.
    EXPECT_EQ(run({"-b", "-O", wav}), 0);
    EXPECT_TRUE(m_view.questions.empty());
}

// Each missing folder on the named output's path is created before encoding.
TEST_F(BatchTest, NamedOutputInMissingFolderCreatesIt) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    EXPECT_EQ(run({"-b", wav, m_folder.file("new/deeper/out.mp3")}), 0);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.file("new/deeper")));
}

// Checks a missing encoder path and a file that is not a program. Both end with status 1 and one
// error, and the existing output stays untouched even with "-O".
TEST_F(BatchTest, EncoderThatCannotStartFailsWithStatusOne) {
    const std::string wav = m_folder.write("in.wav", "RIFF");
    const std::string existing = m_folder.write("in.mp3", "keep me");
    const std::string notExecutable = m_folder.write("lame", "not a program");
    for (const std::string& lame : {m_folder.file("missing/lame"), notExecutable}) {
        SCOPED_TRACE(lame);
        m_lamePath = lame;
        EXPECT_EQ(run({"-b", "-O", wav}), 1);
        EXPECT_EQ(m_errors.ErrorCount(), 1);
        EXPECT_EQ(m_errors.lines()[3].empty(), false);
        EXPECT_EQ(TempFolder::read(existing), "keep me");
    }
    EXPECT_NE(TempFolder::read(m_folder.file("Errors.log")).find("Could not find file"),
              std::string::npos);
}

// The same file named three ways: the identical path, a path with "./" in it, and a symbolic link.
// Each way is refused with status 1 before any question or encoder run, and the source keeps its
// content.
TEST_F(BatchTest, InputNamedAsOutputIsNeverEncoded) {
    const std::string mp3 = m_folder.write("song.mp3", "precious");
    std::filesystem::create_symlink(mp3, m_folder.file("link.mp3"));
    for (const Arguments& arguments :
         {Arguments{"-b", "-O", mp3, mp3}, Arguments{"-b", mp3, m_folder.file("./song.mp3")},
          Arguments{"-b", "-O", mp3, m_folder.file("link.mp3")}}) {
        EXPECT_EQ(run(arguments), 1);
        EXPECT_TRUE(m_encoder.runs().empty());
        EXPECT_TRUE(m_view.questions.empty());
        EXPECT_EQ(TempFolder::read(mp3), "precious");
        EXPECT_EQ(m_errors.ErrorCount(), 1);
    }
}

} // namespace
