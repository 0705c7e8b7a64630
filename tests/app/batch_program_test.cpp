// The program itself, started the way a user starts it from a terminal or a script.
#include "eventually.h"
#include "instance_process.h"
#include "process_state.h"
#include "source_file_writer.h"
#include "tag_reader.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QProcess>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Whether a process runs: present and not a zombie.
bool running(int processId) {
    const char state = ProcessState(processId);
    return state != 0 && state != 'Z';
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class BatchProgramTest : public ::testing::Test {
protected:
    BatchProgramTest() {
        // A copy of its own, so the program folder with its settings and logs is ours; its
        // windows module goes beside it, the only place the program loads it from.
        std::filesystem::copy_file(BREVLIN_EXECUTABLE, m_program);
        std::filesystem::copy_file(BREVLIN_WINDOWS_MODULE, m_folder.file("libbrevlin-windows.so"));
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

// The windows come only from the module beside the program: without it, a start ends with
// status 1 and a message naming the module.
TEST_F(BatchProgramTest, CopyWithoutItsModuleNamesTheModuleAndEnds) {
    std::filesystem::remove(m_folder.file("libbrevlin-windows.so"));
    TempFolder runtime;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", q(runtime.path()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(q(m_folder.path()));
    process.start(q(m_program), {});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains(
        q("cannot load the windows module " + m_folder.file("libbrevlin-windows.so")).toUtf8()));
}

// "brevlin -b album/*.flac" in a shell loop gives tagged MP3s: every field and the
// cover come from the source, as an independent reader sees them.
TEST_F(BatchProgramTest, FlacAndOggSourcesGiveTaggedMp3s) {
    writeSineWav(m_folder.file("tone.wav"), 0.5);
    SourceFileTags tags;
    tags.fields = {{"TITLE", "Ünïcødé ☃ 東京"}, {"ARTIST", "Артист"},   {"ALBUM", "Album"},
                   {"TRACKNUMBER", "4/10"},     {"DATE", "2001-02-03"}, {"GENRE", "Jazz"}};
    tags.coverMimeType = "image/jpeg";
    tags.coverData = "\xff\xd8\xff\xe0 cover bytes";
    for (const char* name : {"one.flac", "two.ogg"}) {
        SCOPED_TRACE(name);
        writeSourceFile(m_folder.file("tone.wav"), m_folder.file(name), tags);
        EXPECT_EQ(brevlin({"-b", name}), 0);
        const std::string mp3 = m_folder.file(std::string(name).substr(0, 3) + ".mp3");
        const ReadTags read = readTagsWithMutagen(mp3);
        EXPECT_EQ(read.v2, (std::map<std::string, std::string>{{"TIT2", "Ünïcødé ☃ 東京"},
                                                               {"TPE1", "Артист"},
                                                               {"TALB", "Album"},
                                                               {"TRCK", "4/10"},
                                                               {"TYER", "2001"},
                                                               {"TCON", "Jazz"}}));
        EXPECT_EQ(read.coverType, 3);
        EXPECT_EQ(read.coverMimeType, "image/jpeg");
        EXPECT_EQ(read.coverData, tags.coverData);
        EXPECT_TRUE(read.hasV1);
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("Errors.log")));

    // A WAV source stays untagged, as before.
    writeSineWav(m_folder.file("plain.wav"), 0.2);
    EXPECT_EQ(brevlin({"-b", "plain.wav"}), 0);
    EXPECT_NE(TempFolder::read(m_folder.file("plain.mp3")).substr(0, 3), "ID3");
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
    // The encoder writes a partial file beside the output, which then becomes song.mp3.
    const std::string arguments = TempFolder::read(log);
    EXPECT_EQ(arguments.rfind("--nohist\nsong.wav\n.", 0), 0u) << arguments;
    EXPECT_EQ(arguments.substr(arguments.size() - 13), ".mp3\n--end--\n") << arguments;
    EXPECT_TRUE(std::filesystem::exists(m_folder.file("song.mp3")));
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

// A batch run speaks the language the settings name, or on a first run (no settings file)
// the user's: its error log says so.
TEST_F(BatchProgramTest, SpeaksTheLanguageOfTheSettingsOrOfTheUser) {
    std::filesystem::create_directories(m_folder.file("lang"));
    m_folder.write("lang/Own.ini", "[MAIN]\nFileNotExists=own words for %s\n");
    m_folder.write("lang/French.ini", "[MAIN]\nFileNotExists=mots du premier jour %s\n");
    const struct {
        const char* name;
        std::string settings; // empty: no settings file
        const char* expected;
    } cases[] = {
        {"named in the settings", "[MAIN]\nLangFile=" + m_folder.file("lang/Own.ini") + "\n",
         "own words for"},
        {"first run", "", "mots du premier jour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_folder.file("brevlin.ini"));
        std::filesystem::remove(m_folder.file("Errors.log"));
        if (!c.settings.empty())
            m_folder.write("brevlin.ini", c.settings);
        InstanceProcess batch(
            m_program, {"-b", m_folder.file("missing.wav")},
            {"QT_QPA_PLATFORM=offscreen", "LC_ALL=fr_FR.UTF-8", "LANG=fr_FR.UTF-8"});
        batch.waitForExit();
        EXPECT_NE(TempFolder::read(m_folder.file("Errors.log")).find(c.expected), std::string::npos)
            << TempFolder::read(m_folder.file("Errors.log"));
    }
}

// A "#!" script encoder that writes a partial output, then prints nothing and waits on a
// child of its own, whose process id it leaves beside itself.
std::string writeSilentScriptEncoder(TempFolder& folder) {
    const std::string encoder = folder.write("encoder.sh", "#!/bin/sh\n"
                                                           "for last; do :; done\n"
                                                           "echo partial > \"$last\"\n"
                                                           "sleep 600 &\n"
                                                           "echo $! > \"$0.child\"\n"
                                                           "wait\n");
    ::chmod(encoder.c_str(), 0700);
    folder.write("brevlin.ini", "[MAIN]\nLameExe=" + encoder + "\n");
    return encoder;
}

// SIGTERM and SIGINT in a batch run act as Abort, whatever the encoder is and whenever it
// started (before the windows exist when the input is there and no question is due, after
// them otherwise): the script and its child are stopped at once, the partial output is
// removed, the status is 1 and the error log is appended once.
TEST_F(BatchProgramTest, TerminationSignalStopsASilentScriptEncoder) {
    const std::string encoder = writeSilentScriptEncoder(m_folder);
    writeSineWav(m_folder.file("present.wav"), 0.2);
    const struct {
        const char* input;
        const char* output;
        const char* logged; // what the error log holds once
    } cases[] = {
        {"missing.wav", "missing.mp3", "does not exists!"},
        {"present.wav", "present.mp3", ""},
    };
    for (const auto& c : cases) {
        const std::string output = m_folder.file(c.output);
        for (const int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::string(c.input) + " " + std::to_string(signal));
            std::filesystem::remove(m_folder.file("Errors.log"));
            std::filesystem::remove(encoder + ".child");
            InstanceProcess batch(m_program, {"-b", m_folder.file(c.input)},
                                  {"QT_QPA_PLATFORM=offscreen"});
            ASSERT_TRUE(eventually([&] { return !TempFolder::read(encoder + ".child").empty(); }));
            const int child = std::stoi(TempFolder::read(encoder + ".child"));
            ::kill(batch.processId(), signal);
            EXPECT_EQ(batch.waitForExit(), 1);
            EXPECT_FALSE(std::filesystem::exists(output));
            EXPECT_TRUE(eventually([&] { return !running(child); }));
            const std::string log = TempFolder::read(m_folder.file("Errors.log"));
            if (*c.logged) {
                EXPECT_EQ(occurrences(log, c.logged), 1u) << log;
            }
            EXPECT_EQ(log.find("Returned value"), std::string::npos) << log;
        }
    }
}

// A batch run whose windows cannot come up (no window system) ends at once; the encoder it
// had already started does not outlive it, and its partial output is gone.
TEST_F(BatchProgramTest, ProgramThatCannotShowWindowsLeavesNoEncoderBehind) {
    writeSilentScriptEncoder(m_folder);
    writeSineWav(m_folder.file("song.wav"), 0.2);
    const std::string output = m_folder.file("song.mp3");
    InstanceProcess batch(m_program, {"-b", m_folder.file("song.wav")},
                          {"QT_QPA_PLATFORM=no-such-window-system"});
    EXPECT_NE(batch.waitForExit(), 0);
    EXPECT_TRUE(ProcessesWithArgument(output).empty());
    EXPECT_FALSE(std::filesystem::exists(output));
}

} // namespace
