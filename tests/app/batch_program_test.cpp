// The program itself, started the way a user starts it from a terminal or a script.
#include "util/process_table.h"

#include "audio_length.h"
#include "eventually.h"
#include "instance_process.h"
#include "process_state.h"
#include "source_file_writer.h"
#include "tag_reader.h"
#include "tagged_kind_samples.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QProcess>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <poll.h>
#include <pty.h>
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
        std::filesystem::copy_file(BREVLIN_DECODER, m_folder.file("brevlin-decode"));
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
    // A run with no window system to open (as in an ssh session or a cron job): no
    // display named, no platform chosen. Returns the status; stderr gets the error stream.
    int brevlinWithoutDisplay(const QStringList& arguments, const std::string& folder,
                              std::string* stderrText = nullptr) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(q(folder));
        process.start(q(m_program), arguments);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        if (stderrText)
            *stderrText = process.readAllStandardError().toStdString();
        return process.exitCode();
    }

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
        EXPECT_EQ(brevlin({"-b", QString::fromStdString(name)}), 0);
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
    // The encoder writes a partial file in a private folder beside the output, which then
    // becomes song.mp3.
    const std::string arguments = TempFolder::read(log);
    EXPECT_EQ(arguments.rfind("--nohist\nsong.wav\n/proc/", 0), 0u) << arguments;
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

// SIGTERM and SIGINT in a batch run act as Abort, with windows or without, whatever the
// encoder is and whenever it started (before the windows exist when the input is there and
// no question is due, after them otherwise): the script and its child are stopped at once, the
// partial output is removed, the status is 1 and the error log is appended once.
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
    const std::vector<std::string> displays[] = {
        {"QT_QPA_PLATFORM=offscreen"},
        {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="}, // no display: no windows
    };
    for (const auto& c : cases) {
        const std::string output = m_folder.file(c.output);
        for (const auto& display : displays)
            for (const int signal : {SIGTERM, SIGINT}) {
                SCOPED_TRACE(std::string(c.input) + " " + std::to_string(signal) + " " +
                             display[0]);
                std::filesystem::remove(m_folder.file("Errors.log"));
                std::filesystem::remove(encoder + ".child");
                InstanceProcess batch(m_program, {"-b", m_folder.file(c.input)}, display);
                ASSERT_TRUE(
                    eventually([&] { return !TempFolder::read(encoder + ".child").empty(); }));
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

// The files of a folder and their bytes, links included, hidden ones too.
std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = TempFolder::read(entry.path().string());
    return files;
}

bool isMp3Audio(const std::string& bytes) {
    const std::size_t audio = bytes.rfind("ID3", 0) == 0 ? bytes.find("\xff\xfb") : 0;
    return bytes.size() > 1000 && audio != std::string::npos &&
           bytes.compare(audio, 2, "\xff\xfb") == 0;
}

// Every batch argument case, run without a display: what the program ends with, what
// its error stream and Errors.log say, and every file the folder then holds.
TEST_F(BatchProgramTest, ArgumentCasesWithoutADisplay) {
    TempFolder sources;
    writeSineWav(sources.file("song.wav"), 0.5);
    SourceFileTags tags;
    tags.fields = {{"TITLE", "New title"}, {"ARTIST", "New artist"}};
    writeSourceFile(sources.file("song.wav"), sources.file("in.flac"), tags);
    const std::string wav = TempFolder::read(sources.file("song.wav"));
    const std::string flac = TempFolder::read(sources.file("in.flac"));
    const std::string other = TempFolder::read(sources.file("song.wav")) + "another source";

    using Files = std::map<std::string, std::string>;
    const struct {
        const char* name;
        Files before;
        QStringList arguments;
        int status;
        std::vector<std::string> said;             // in the error stream and in Errors.log
        Files kept;                                // files that end exactly as given
        std::vector<std::string> newMp3s;          // new MP3 audio
        std::map<std::string, std::string> titles; // the new MP3s' tagged titles
    } cases[] = {
        {"quoted output replaces the named file with -O",
         {{"in.flac", flac}, {"out.mp3", other}},
         {"-b", "in.flac", "\"out.mp3\"", "-O"},
         0,
         {},
         {{"in.flac", flac}},
         {"out.mp3"},
         {{"out.mp3", "New title"}}},
        {"quotes inside a name are part of it",
         {{"in.flac", flac}, {"out.mp3", other}},
         {"-b", "-O", "in.flac", "a\"out.mp3"},
         0,
         {},
         {{"in.flac", flac}, {"out.mp3", other}},
         {"a\"out.mp3"},
         {{"a\"out.mp3", "New title"}}},
        {"missing input",
         {},
         {"-b", "missing.wav"},
         255,
         {"File \"missing.wav\" does not exists!", "Returned value :255",
          "Can't init infile 'missing.wav'"},
         {},
         {},
         {}},
        {"missing input with -O",
         {{"missing.mp3", other}},
         {"-b", "-O", "missing.wav"},
         255,
         {"File \"missing.wav\" does not exists!", "Returned value :255",
          "Can't init infile 'missing.wav'"},
         {{"missing.mp3", other}},
         {},
         {}},
        {"existing output without -O is kept",
         {{"song.wav", wav}, {"song.mp3", other}},
         {"-b", "song.wav"},
         1,
         {"File \"song.mp3\" already exists!", "-O overwrites it"},
         {{"song.wav", wav}, {"song.mp3", other}},
         {},
         {}},
        {"existing output with -O",
         {{"song.wav", wav}, {"song.mp3", other}},
         {"-b", "-O", "song.wav"},
         0,
         {},
         {{"song.wav", wav}},
         {"song.mp3"},
         {}},
        {"folder that cannot be written",
         {{"song.wav", wav}, {"plain", "a file, not a folder"}},
         {"-b", "song.wav", "plain/song.mp3"},
         255,
         {"Returned value :255", "Can't init outfile 'plain/song.mp3'"},
         {{"song.wav", wav}, {"plain", "a file, not a folder"}},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder work;
        for (const auto& [name, bytes] : c.before)
            work.write(name, bytes);
        std::filesystem::remove(m_folder.file("Errors.log"));
        std::string errors;
        EXPECT_EQ(brevlinWithoutDisplay(c.arguments, work.path(), &errors), c.status);
        const std::string log = TempFolder::read(m_folder.file("Errors.log"));
        for (const std::string& words : c.said)
            EXPECT_NE(errors.find(words), std::string::npos) << words << " in\n" << errors;
        // A kept file is no error: only the error stream tells of it.
        const bool kept = c.status == 1;
        for (const std::string& words : c.said)
            EXPECT_EQ(log.find(words) != std::string::npos, !kept) << words << " in\n" << log;
        if (c.said.empty()) {
            EXPECT_EQ(errors, "");
        }

        Files expected = c.kept;
        const Files after = filesIn(work.path());
        for (const std::string& name : c.newMp3s) {
            ASSERT_EQ(after.count(name), 1u) << name;
            EXPECT_TRUE(isMp3Audio(after.at(name))) << name;
            expected[name] = after.at(name);
        }
        EXPECT_EQ(after, expected);
        for (const auto& [name, title] : c.titles) {
            ReadTags read = readTagsWithMutagen(work.file(name));
            EXPECT_EQ(read.v2["TIT2"], title);
            EXPECT_EQ(read.v2["TPE1"], "New artist");
        }
    }
}

// "brevlin -b" converts every kind of a music library, through the decoder beside the
// program where LAME cannot read it: each MP3 is as long as its source and carries its
// tags and cover. A relative name that looks like an address is a file's name all the same.
TEST_F(BatchProgramTest, LibraryKindsConvertToMp3sOfTheirLengthWithTheirTags) {
    constexpr double Seconds = 6.0;
    writeSineWav(m_folder.file("tone.wav"), Seconds);
    const std::string cover = std::string("\x89PNG\r\n\x1a\n", 8) + "batch cover";
    for (const TaggedKindSample& sample : taggedKindSamples(cover)) {
        // Every name looks like an address.
        const std::string name = std::string("http:") + sample.name;
        SCOPED_TRACE(name);
        writeSourceFile(m_folder.file("tone.wav"), m_folder.file(name), sample.tags);
        EXPECT_EQ(brevlin({"-b", QString::fromStdString(name)}), 0);
        const std::string mp3 = m_folder.file(name.substr(0, name.find('.')) + ".mp3");
        EXPECT_NEAR(lengthWithMutagen(mp3), Seconds, Seconds * 0.01);
        const ReadTags tags = readTagsWithMutagen(mp3);
        for (const auto& [frame, text] : carriedFrames(sample))
            EXPECT_EQ(tags.merged.count(frame) ? tags.merged.at(frame) : "(none)", text) << frame;
        EXPECT_EQ(tags.coverData, cover);
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("Errors.log")));
}

// A file the decoder refuses ends the run with a failure that gives the decoder's reason,
// on standard error and in the error log; the input stays and no MP3 appears.
TEST_F(BatchProgramTest, DecoderRefusalIsTheRunsFailureWithItsReason) {
    writeSineWav(m_folder.file("tone.wav"), 2.0);
    writeSourceFile(m_folder.file("tone.wav"), m_folder.file("whole.m4a"), {});
    const std::string whole = TempFolder::read(m_folder.file("whole.m4a"));
    m_folder.write("cut.m4a", whole.substr(0, whole.size() / 2));
    m_folder.write("noise.m4a", std::string(5000, '\x5a'));
    for (const char* name : {"cut.m4a", "noise.m4a"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(m_folder.file("Errors.log"));
        std::string errors;
        EXPECT_NE(brevlinWithoutDisplay({"-b", name}, m_folder.path(), &errors), 0);
        const std::string reason = std::string("brevlin-decode: ") + name + ": ";
        EXPECT_NE(errors.find(reason), std::string::npos) << errors;
        EXPECT_NE(TempFolder::read(m_folder.file("Errors.log")).find(reason), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(m_folder.file(name)));
        const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
        EXPECT_FALSE(std::filesystem::exists(m_folder.file(stem + ".mp3")));
    }
}

// A termination request while the decoder waits for its input (a FIFO nobody writes)
// ends decoder and encoder with the program, with and without windows; nothing is left
// under the output's name. The pair starts before the program's own start is complete:
// a request that comes before the program handles it ends the program at once, and the
// pair goes with it all the same.
TEST_F(BatchProgramTest, TerminationSignalStopsDecoderAndEncoder) {
    const std::string input = m_folder.file("held.m4a");
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    const std::vector<std::string> displays[] = {
        {"QT_QPA_PLATFORM=offscreen"},
        {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="},
    };
    for (const auto& display : displays) {
        SCOPED_TRACE(display[0]);
        InstanceProcess batch(m_program, {"-b", input}, display);
        // The program's own children: the decoder names the input, the encoder reads its
        // standard input.
        const auto children = [&batch](const std::string& argument) {
            std::vector<int> found;
            for (const int processId : ProcessesWithArgument(argument))
                if (ProcessTable::parentProcessId(processId) == batch.processId())
                    found.push_back(processId);
            return found;
        };
        std::vector<int> pair;
        ASSERT_TRUE(eventually([&] {
            const std::vector<int> decoders = children(input);
            const std::vector<int> encoders = children("/dev/stdin");
            pair = decoders;
            pair.insert(pair.end(), encoders.begin(), encoders.end());
            return decoders.size() == 1 && encoders.size() == 1;
        }));
        ::kill(batch.processId(), SIGTERM);
        const int status = batch.waitForExit();
        EXPECT_TRUE(status == 1 || status == -1) << status;
        for (const int processId : pair)
            EXPECT_TRUE(eventually([&] { return !running(processId); }));
        EXPECT_FALSE(std::filesystem::exists(m_folder.file("held.mp3")));
    }
}

// With no display to open, a batch run converts without windows and without its windows
// module; the error stream, not being a terminal, gets no progress.
TEST_F(BatchProgramTest, ConvertsWithoutADisplayOrTheWindowsModule) {
    std::filesystem::remove(m_folder.file("libbrevlin-windows.so"));
    writeSineWav(m_folder.file("song.wav"), 0.5);
    std::string errors;
    EXPECT_EQ(brevlinWithoutDisplay({"-b", "song.wav"}, m_folder.path(), &errors), 0);
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(isMp3Audio(TempFolder::read(m_folder.file("song.mp3"))));
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("Errors.log")));
}

// A terminal for the program's standard input and standard error; what the program
// writes there is read from the other side.
class Terminal {
public:
    Terminal() { EXPECT_EQ(::openpty(&m_main, &m_side, nullptr, nullptr, nullptr), 0); }
    ~Terminal() {
        ::close(m_main);
        ::close(m_side);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void attach(QProcess& process) const {
        const int side = m_side;
        process.setChildProcessModifier([side] {
            ::dup2(side, 0);
            ::dup2(side, 2);
        });
    }
    // Reads what is there, waiting up to a second for more.
    const std::string& read() {
        pollfd ready{m_main, POLLIN, 0};
        char buffer[4096];
        while (::poll(&ready, 1, 1000) > 0 && (ready.revents & POLLIN)) {
            const ssize_t count = ::read(m_main, buffer, sizeof buffer);
            if (count <= 0)
                break;
            m_shown.append(buffer, static_cast<std::size_t>(count));
        }
        return m_shown;
    }
    void type(const std::string& text) const {
        EXPECT_EQ(::write(m_main, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

private:
    int m_main = -1;
    int m_side = -1;
    std::string m_shown;
};

// On a terminal the run shows its progress as one line that rewrites itself, and asks
// before it overwrites: "y" overwrites, anything else keeps the file (status 1).
TEST_F(BatchProgramTest, TerminalShowsProgressAndAsksBeforeOverwriting) {
    writeSineWav(m_folder.file("song.wav"), 5.0);
    for (const char* typed : {"y\n", "n\n"}) {
        SCOPED_TRACE(typed);
        m_folder.write("song.mp3", "old");
        Terminal terminal;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(q(m_folder.path()));
        terminal.attach(process);
        process.start(q(m_program), {"-b", "song.wav"});
        ASSERT_TRUE(
            eventually([&] { return terminal.read().find("[y/n] ") != std::string::npos; }));
        EXPECT_NE(terminal.read().find("File \"song.mp3\" already exists!"), std::string::npos);
        terminal.type(typed);
        ASSERT_TRUE(process.waitForFinished(120000));
        const std::string shown = terminal.read();
        if (*typed == 'y') {
            EXPECT_EQ(process.exitCode(), 0);
            EXPECT_TRUE(isMp3Audio(TempFolder::read(m_folder.file("song.mp3"))));
            EXPECT_NE(shown.find("\rEncoding... 100%"), std::string::npos) << shown;
        } else {
            EXPECT_EQ(process.exitCode(), 1);
            EXPECT_EQ(TempFolder::read(m_folder.file("song.mp3")), "old");
            EXPECT_EQ(shown.find("Encoding..."), std::string::npos) << shown;
        }
    }
}

// A window system that cannot start counts as none: the run converts without windows.
TEST_F(BatchProgramTest, PlatformThatCannotStartConvertsWithoutWindows) {
    writeSineWav(m_folder.file("song.wav"), 0.2);
    InstanceProcess batch(m_program, {"-b", m_folder.file("song.wav")},
                          {"QT_QPA_PLATFORM=no-such-window-system", "DISPLAY=:4711"});
    EXPECT_EQ(batch.waitForExit(), 0);
    EXPECT_TRUE(isMp3Audio(TempFolder::read(m_folder.file("song.mp3"))));
}

} // namespace

// Broken audio is never "converted": a source that is not what its name says is refused
// before the encoder sees it (the encoder would read it as raw samples, as noise), and an
// output shorter than its source (a damaged or cut-off file the encoder read in part)
// fails; either way the status says so, the reason is logged, the source stays and no file
// is left behind. An empty or missing name fails the same way and makes nothing.
TEST_F(BatchProgramTest, BrokenSourcesFailAndLeaveNothing) {
    TempFolder work;
    writeSineWav(work.file("tone.wav"), 20.0);
    writeSourceFile(work.file("tone.wav"), work.file("whole.flac"), {});
    const std::string flac = TempFolder::read(work.file("whole.flac"));
    std::filesystem::remove(work.file("whole.flac"));
    std::filesystem::remove(work.file("tone.wav"));
    std::string noise(300000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string garbled = flac;
    garbled.replace(garbled.size() / 10, garbled.size() / 2, std::string(garbled.size() / 2, 'Z'));
    const struct {
        const char* name;
        std::string bytes;
        std::string said;
    } cases[] = {
        {"noise.flac", noise, "is not in the FLAC format"},
        {"noise.ogg", noise, "is not in the Ogg Vorbis format"},
        {"noise.opus", noise, "is not in the Opus format"},
        {"noise.wav", noise, "is not in the WAV format"},
        {"noise.m4a", noise, "not an M4A file"},
        {"cut.flac", flac.substr(0, flac.size() * 4 / 10), "the source is damaged or incomplete"},
        {"garbled.flac", garbled, "the source is damaged or incomplete"},
    };
    const std::string log = m_folder.file("Errors.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        work.write(c.name, c.bytes);
        std::filesystem::remove(log);
        std::string errors;
        EXPECT_NE(brevlinWithoutDisplay({"-b", c.name}, work.path(), &errors), 0);
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
        EXPECT_NE(TempFolder::read(log).find(c.said), std::string::npos);
        EXPECT_EQ(TempFolder::names(work.path()), std::vector<std::string>{c.name});
        EXPECT_EQ(TempFolder::read(work.file(c.name)), c.bytes);
        std::filesystem::remove(work.file(c.name));
    }
    for (const QStringList& arguments : {QStringList{"-b", ""}, QStringList{"-b"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        std::filesystem::remove(log);
        std::string errors;
        EXPECT_EQ(brevlinWithoutDisplay(arguments, work.path(), &errors), 1);
        EXPECT_NE(errors.find("No input file was named"), std::string::npos) << errors;
        EXPECT_NE(TempFolder::read(log).find("No input file was named"), std::string::npos);
        EXPECT_TRUE(TempFolder::names(work.path()).empty());
    }
}
