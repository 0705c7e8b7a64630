// "--help", "-h", "--version" and unknown two-dash words: read from the command line
// before anything else, printed by the real program without a display.
#include "app/help_and_version.h"

#include "engine/lame_version.h"
#include "tagging/id3lib_version.h"
#include "util/program_arguments.h"

#include "temp_folder.h"
#include "wav_writer.h"

#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>
#include <taglib/taglib.h>

namespace {

using Request = HelpAndVersion::Request;

Request requestOf(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "brevlin");
    return HelpAndVersion(ProgramArguments(arguments)).request();
}

TEST(HelpAndVersion, FindsTheRequestAndSkipsTheValuesOfSwitches) {
    const struct {
        std::vector<std::string> arguments;
        Request request;
    } cases[] = {
        {{}, Request::None},
        {{"song.wav"}, Request::None},
        {{"--help"}, Request::Help},
        {{"-h"}, Request::Help},
        {{"-b", "song.wav", "--help"}, Request::Help},
        {{"--version"}, Request::Version},
        {{"--version", "--help"}, Request::Help},
        {{"--bogus"}, Request::UnknownSwitch},
        {{"--help", "--bogus"}, Request::UnknownSwitch},
        {{"-b", "--overwrite", "song.wav"}, Request::UnknownSwitch},
        // Values of the switches that take one, however they look.
        {{"-LP", "--tt Title", "song.wav"}, Request::None},
        {{"-lame-params", "--help"}, Request::None},
        {{"-PRESET", "--version"}, Request::None},
        {{"-PF", "--x"}, Request::None},
        {{"-LP", "-b", "--help"}, Request::Help},
        // Single-dash words and "--" alone stay what they were: switches or file names.
        {{"-help"}, Request::None},
        {{"-version"}, Request::None},
        {{"-v"}, Request::None},
        {{"--"}, Request::None},
        {{"-"}, Request::None},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += " '" + argument + "'";
        EXPECT_EQ(requestOf(c.arguments), c.request) << shown;
    }
}

// A copy of the real program with nothing beside it but what it is given, run without a
// display, as from an ssh session.
class HelpAndVersionProgramTest : public ::testing::Test {
protected:
    HelpAndVersionProgramTest() { std::filesystem::copy_file(BREVLIN_EXECUTABLE, m_program); }

    struct Run {
        int status = -1;
        std::string out;
        std::string err;
    };
    Run brevlin(const QStringList& arguments, const QString& path = QString()) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        // A start that took the instance road would say so here.
        environment.insert("BREVLIN_INSTANCE_REPORT", "1");
        environment.insert("LC_ALL", "C");
        if (!path.isNull())
            environment.insert("PATH", path);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(m_folder.path()));
        process.start(QString::fromStdString(m_program), arguments);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
    // What the folder holds besides the program: nothing, for a run that only prints.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            if (entry.path().filename() != "brevlin")
                names.push_back(entry.path().filename().string());
        return names;
    }

    TempFolder m_folder;
    std::string m_program = m_folder.file("brevlin");
};

TEST_F(HelpAndVersionProgramTest, HelpPrintsTheUsageAndWhereSettingsLive) {
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"-b", "song.wav", "--help"}}) {
        const Run run = brevlin(arguments);
        EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.out.rfind("Usage: brevlin", 0), 0u) << run.out;
        for (const char* part : {"-batch", "-OVERWRITE", "-PRESET-FILE", "-PRESET [NAME]",
                                 "-LAME-PARAMETERS", ".lst", "Exit status", "--version"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        // A copy in a writable folder keeps its settings beside it.
        EXPECT_NE(run.out.find("last_operation.txt: " + m_folder.path() + "\n"), std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("start "), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(written(), std::vector<std::string>());
}

TEST_F(HelpAndVersionProgramTest, VersionNamesTheProgramTheEncoderAndTheLibraries) {
    const Run run = brevlin({"--version"});
    EXPECT_EQ(run.status, 0);
    const std::string lame = LameVersion::firstLine("lame");
    ASSERT_FALSE(lame.empty()) << "the tests need lame";
    EXPECT_EQ(run.out, "Brevlin 1.8\n" + lame + "\n" + Id3libVersion::text() + "\nTagLib " +
                           std::to_string(TAGLIB_MAJOR_VERSION) + "." +
                           std::to_string(TAGLIB_MINOR_VERSION) + "." +
                           std::to_string(TAGLIB_PATCH_VERSION) + "\nQt " + qVersion() + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(written(), std::vector<std::string>());

    // An encoder that cannot be run is named, and the rest is still printed.
    const Run missing = brevlin({"--version"}, QString::fromStdString(m_folder.path()));
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.out.find("\nLAME: \"lame\" does not run\nid3lib "), std::string::npos)
        << missing.out;
}

TEST_F(HelpAndVersionProgramTest, UnknownTwoDashSwitchIsAnErrorNotAFile) {
    writeSineWav(m_folder.file("song.wav"), 0.2);
    for (const QStringList& arguments :
         {QStringList{"--bogus"}, QStringList{"-b", "--overwrite", "song.wav"}}) {
        const Run run = brevlin(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("unknown switch \"" +
                               arguments.at(arguments.size() > 1 ? 1 : 0).toStdString() + "\""),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(written(), std::vector<std::string>{"song.wav"});
}

// "-LP" takes the next word whatever it looks like: "--tt Title" goes to the encoder.
TEST_F(HelpAndVersionProgramTest, ValueOfASwitchIsNoSwitch) {
    writeSineWav(m_folder.file("song.wav"), 0.2);
    const Run run = brevlin({"-b", "-LP", "--tt Title", "song.wav"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("song.mp3")));
}

} // namespace
