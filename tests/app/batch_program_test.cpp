// The program itself, started the way a user starts it from a terminal or a script.
#include "temp_folder.h"
#include "wav_writer.h"

#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

class BatchProgramTest : public ::testing::Test {
protected:
    BatchProgramTest() {
        // A copy of its own, so the program folder with its settings and logs is ours.
        std::filesystem::copy_file(BREVLIN_EXECUTABLE, m_program);
    }
    int brevlin(const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(m_folder.path()));
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QString::fromStdString(m_program), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.exitCode();
    }
    static QString q(const std::string& text) { return QString::fromStdString(text); }

    TempFolder m_folder;
    std::string m_program = m_folder.file("brevlin");
};

TEST_F(BatchProgramTest, ConvertsAndLeavesTheSettingsFilesAlone) {
    writeSineWav(m_folder.file("song.wav"), 1.0);
    const std::string settings = "[MAIN]\nMode=Expert\nOutDir=/somewhere\n";
    m_folder.write("brevlin.ini", settings);
    std::filesystem::create_directories(m_folder.file("presets"));
    const std::string last = "[GENERAL]\nMode=Simple\n";
    m_folder.write("presets/__Last.ini", last);

    EXPECT_EQ(brevlin({"-b", "song.wav"}), 0);
    EXPECT_EQ(QProcess::execute("lame", {"--quiet", "--decode", q(m_folder.file("song.mp3")),
                                         q(m_folder.file("check.wav"))}),
              0);
    EXPECT_EQ(TempFolder::read(m_folder.file("brevlin.ini")), settings);
    EXPECT_EQ(TempFolder::read(m_folder.file("presets/__Last.ini")), last);
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("last_operation.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("Errors.log")));
}

TEST_F(BatchProgramTest, WritesNoSettingsFilesWhereThereWereNone) {
    writeSineWav(m_folder.file("song.wav"), 0.2);
    EXPECT_EQ(brevlin({"-batch", "song.wav", "out/song.mp3"}), 0);
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("out/song.mp3")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("brevlin.ini")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("presets/__Last.ini")));
}

TEST_F(BatchProgramTest, FailureEndsWithTheEncodersCodeAndIsLogged) {
    EXPECT_EQ(brevlin({"-b", "missing.wav"}), 255);
    EXPECT_EQ(brevlin({"-b", "missing.wav"}), 255);
    const std::string log = TempFolder::read(m_folder.file("Errors.log"));
    const auto first = log.find("Returned value :255");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("Returned value :255", first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("does not exists!"), std::string::npos);
}

// Without "-PF" a batch run leaves the window's settings out; "-PF" loads the named file
// over the settings of the last run and encodes with it.
TEST_F(BatchProgramTest, UsesTheWindowSettingsOnlyWhenAFileIsNamed) {
    writeSineWav(m_folder.file("song.wav"), 0.2);
    m_folder.write("brevlin.ini", std::string("[MAIN]\nLameExe=") + FAKE_ENCODER_PATH + "\n");
    std::filesystem::create_directories(m_folder.file("presets"));
    m_folder.write("presets/__Last.ini", "[GENERAL]\nMode=Expert\n");
    m_folder.write("presets/insane.ini", "[GENERAL]\nMode=Expert\n[EXPERT_BASIC]\nPreset=3\n");
    const std::string log = m_folder.file("arguments.log");
    qputenv("FAKE_ENCODER_LOG", QByteArray::fromStdString(log));

    EXPECT_EQ(brevlin({"-b", "-O", "song.wav"}), 0);
    EXPECT_EQ(TempFolder::read(log), "--nohist\nsong.wav\nsong.mp3\n--end--\n");
    EXPECT_EQ(brevlin({"-b", "-O", "-PF", "insane", "song.wav"}), 0);
    qunsetenv("FAKE_ENCODER_LOG");
    EXPECT_NE(TempFolder::read(log).find("--preset\ninsane\n"), std::string::npos)
        << TempFolder::read(log);
}

TEST_F(BatchProgramTest, EncoderThatCannotStartEndsWithStatusOne) {
    writeSineWav(m_folder.file("song.wav"), 0.2);
    m_folder.write("brevlin.ini", "[MAIN]\nLameExe=" + m_folder.file("no-lame") + "\n");
    EXPECT_EQ(brevlin({"-b", "song.wav"}), 1);
    EXPECT_NE(TempFolder::read(m_folder.file("Errors.log")).find("Could not find file"),
              std::string::npos);
}

} // namespace
