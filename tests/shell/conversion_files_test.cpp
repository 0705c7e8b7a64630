// What a conversion leaves on disk, with the real encoder, in the cases where files meet
// or sources are hostile: a run with two encoders writes exactly what a run with one
// writes, no output is written through a link or lost to an abort, no input is deleted
// for an output that is not as long as it, and a killed program leaves no encoder running
// and nothing under an output name.
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/overwrite_answerer.h"
#include "filelist/file_list.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/main_window_assembly.h"
#include "shell/options_page.h"
#include "tagging/audio_duration.h"
#include "util/program_paths.h"

#include "eventually.h"
#include "i18n/lang_ini.h"
#include "process_state.h"
#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Answers every overwrite question with Yes, as a user who agreed would.
class YesAnswerer : public OverwriteAnswerer {
public:
    void askOverwrite(const std::string& message,
                      std::function<void(QueryAnswer)> answered) override {
        asked.push_back(message);
        answered(QueryAnswer::Yes);
    }
    std::vector<std::string> asked;
};

// Every name in a folder with what it is: a link's target, or a regular file's size.
using Listing = std::map<std::string, std::string>;

Listing listing(const std::string& folder) {
    Listing result;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        result[name] = entry.is_symlink()     ? "-> " + fs::read_symlink(entry.path()).string()
                       : entry.is_directory() ? std::string("folder")
                                              : std::to_string(fs::file_size(entry.path()));
    }
    return result;
}

double secondsOf(const std::string& path) {
    return AudioDuration::seconds(path).value_or(-1.0);
}

// A window run in its own folder of music files.
class FileRun {
public:
    explicit FileRun(const std::string& folder)
        : m_music(folder), m_paths(folder + "/../prog/brevlin", folder + "/../cfg") {
        // The decoder beside the program counts the audio of sources about to be deleted.
        fs::create_directories(folder + "/../prog");
        if (!fs::exists(folder + "/../prog/brevlin-decode"))
            fs::create_symlink(BREVLIN_DECODER, folder + "/../prog/brevlin-decode");
        MainWindowAssembly::Services services;
        services.answerer = &answerer;
        services.started = false;
        m_windows = std::make_unique<MainWindowAssembly>(m_paths, m_lang, services);
        m_form = &m_windows->window();
        m_form->tsInOut->rbOutIn->setChecked(true);
        m_form->tsInOut->chRemoveFromList->setChecked(false);
    }
    // Lists the rows, then converts them all and waits for the end of the run.
    void convert(const std::vector<std::string>& rows, int jobs, bool overwrite, bool deleteInput,
                 const std::function<void()>& beforeRun = {}) {
        m_form->tsOptions->cbParallelJobs->setCurrentIndex(jobs);
        m_form->tsInOut->chOverwrite->setChecked(overwrite);
        m_form->tsInOut->chDeleteInput->setChecked(deleteInput);
        for (const std::string& row : rows)
            ASSERT_TRUE(m_form->fileList().AddToList(m_music + "/" + row)) << row;
        m_form->fileList().selectAll();
        if (beforeRun)
            beforeRun();
        QEventLoop ended;
        QObject::connect(m_form, &TFormMain::conversionEnded, &ended, &QEventLoop::quit);
        m_form->actions()->actEncode->trigger();
        if (m_form->converting())
            ended.exec();
    }
    std::vector<std::string> codes() const {
        std::vector<std::string> result;
        for (const auto& entry : m_form->fileList().entries())
            result.push_back(entry.ResultCode);
        return result;
    }

    TFormMain& form() { return *m_form; }
    TFormErrors& errors() { return m_windows->errors(); }

    YesAnswerer answerer;

private:
    std::string m_music;
    ProgramPaths m_paths;
    LangIni m_lang;
    std::unique_ptr<MainWindowAssembly> m_windows;
    TFormMain* m_form = nullptr;
};

struct FileCase {
    const char* name;
    // Makes the files in the folder and returns the rows in list order.
    std::function<std::vector<std::string>(const std::string& folder)> make;
    bool overwrite;
    bool deleteInput;
    // Checks the folder after the run; questions is the number of overwrite questions.
    std::function<void(const std::string& folder, std::size_t questions)> check;
    std::function<void(const std::string& folder)> beforeRun = {};
};

std::string wav(const std::string& folder, const std::string& name, double seconds) {
    writeSineWav(folder + "/" + name, seconds);
    return name;
}

std::string flac(const std::string& folder, const std::string& name, double seconds) {
    writeSineWav(folder + "/source.tmp", seconds);
    writeSourceFile(folder + "/source.tmp", folder + "/" + name, {});
    fs::remove(folder + "/source.tmp");
    return name;
}

std::string mp3(const std::string& folder, const std::string& name, double seconds) {
    writeSineWav(folder + "/source.tmp", seconds);
    EXPECT_EQ(QProcess::execute("lame", {"--quiet", QString::fromStdString(folder + "/source.tmp"),
                                         QString::fromStdString(folder + "/" + name)}),
              0);
    fs::remove(folder + "/source.tmp");
    return name;
}

void expectSeconds(const std::string& path, double seconds) {
    EXPECT_NEAR(secondsOf(path), seconds, 0.2) << path;
}

const FileCase fileCases[] = {
    {"two sources of one output",
     [](const std::string& f) {
         return std::vector<std::string>{wav(f, "a.wav", 2), flac(f, "a.flac", 3)};
     },
     false, false,
     [](const std::string& f, std::size_t questions) {
         // The second file's output is numbered: both are kept, without a question.
         EXPECT_EQ(questions, 0u);
         expectSeconds(f + "/a.mp3", 2);
         expectSeconds(f + "/a (2).mp3", 3);
     }},
    {"two sources of one output, inputs deleted, overwriting",
     [](const std::string& f) {
         return std::vector<std::string>{wav(f, "a.wav", 2), flac(f, "a.flac", 3)};
     },
     true, true,
     [](const std::string& f, std::size_t) {
         EXPECT_EQ(listing(f).size(), 2u);
         expectSeconds(f + "/a.mp3", 2);
         expectSeconds(f + "/a (2).mp3", 3);
     }},
    {"each other's input, overwriting",
     [](const std::string& f) {
         return std::vector<std::string>{mp3(f, "x.mp3", 3), wav(f, "x.wav", 2)};
     },
     true, false,
     [](const std::string& f, std::size_t questions) {
         EXPECT_EQ(questions, 0u);
         // No input of the run is an output of it: both sources stay as they were.
         expectSeconds(f + "/x.mp3", 3);
         expectSeconds(f + "/x.wav", 2);
         expectSeconds(f + "/x (2).wav", 3);
         expectSeconds(f + "/x (2).mp3", 2);
     }},
    {"hostile sources keep their inputs",
     [](const std::string& f) {
         std::ofstream(f + "/text.flac") << "just some text\n";
         std::ofstream(f + "/magic.flac") << "fLaC";
         std::ofstream(f + "/broken.ogg") << "OggS broken stream";
         return std::vector<std::string>{"text.flac", "magic.flac", "broken.ogg"};
     },
     true, true,
     [](const std::string& f, std::size_t) {
         EXPECT_EQ(TempFolder::read(f + "/text.flac"), "just some text\n");
         EXPECT_EQ(TempFolder::read(f + "/magic.flac"), "fLaC");
         EXPECT_EQ(TempFolder::read(f + "/broken.ogg"), "OggS broken stream");
     }},
    {"links at the output names are replaced, not followed",
     [](const std::string& f) {
         std::ofstream(f + "/victim.txt") << "victim";
         fs::create_symlink(f + "/victim.txt", f + "/live.mp3");
         fs::create_symlink(f + "/nowhere/target.mp3", f + "/dangling.mp3");
         return std::vector<std::string>{wav(f, "live.wav", 1), wav(f, "dangling.wav", 1)};
     },
     true, false,
     [](const std::string& f, std::size_t) {
         EXPECT_EQ(TempFolder::read(f + "/victim.txt"), "victim");
         EXPECT_FALSE(fs::exists(f + "/nowhere"));
         for (const char* name : {"/live.mp3", "/dangling.mp3"}) {
             EXPECT_FALSE(fs::is_symlink(f + name)) << name;
             expectSeconds(f + name, 1);
         }
     }},
    {"a missing input leaves the output it would replace",
     [](const std::string& f) {
         std::ofstream(f + "/gone.mp3") << "keep";
         return std::vector<std::string>{wav(f, "gone.wav", 1)};
     },
     true, true,
     [](const std::string& f, std::size_t) {
         EXPECT_EQ(TempFolder::read(f + "/gone.mp3"), "keep");
         EXPECT_EQ(listing(f).size(), 1u);
     },
     [](const std::string& f) { fs::remove(f + "/gone.wav"); }},
};

TEST(ConversionFilesTest, OneAndTwoEncodersWriteTheSameSoundFiles) {
    for (const FileCase& c : fileCases) {
        SCOPED_TRACE(c.name);
        std::vector<Listing> results;
        for (int jobs : {1, 2}) {
            SCOPED_TRACE(jobs);
            TempFolder root;
            const std::string music = root.file("music");
            fs::create_directories(music);
            const std::vector<std::string> rows = c.make(music);
            FileRun run(music);
            run.convert(rows, jobs, c.overwrite, c.deleteInput, [&] {
                if (c.beforeRun)
                    c.beforeRun(music);
            });
            c.check(music, run.answerer.asked.size());
            results.push_back(listing(music));
            for (const auto& [name, what] : results.back())
                EXPECT_NE(name[0], '.') << "a partial output was left: " << name;
        }
        EXPECT_EQ(results[0], results[1]);
    }
}

// Without an encoder a run stops before its first file with one plain message.
TEST(ConversionFilesTest, MissingEncoderStopsTheRunWithOnePlainMessage) {
    TempFolder root;
    const std::string music = root.file("music");
    fs::create_directories(music);
    const std::string row = wav(music, "a.wav", 1);
    FileRun run(music);
    run.form().tsOptions->edLameExe->setText("/opt/nowhere/lame");
    run.convert({row}, 1, false, false);
    EXPECT_FALSE(run.form().converting());
    EXPECT_FALSE(fs::exists(music + "/a.mp3"));
    EXPECT_EQ(run.codes(), std::vector<std::string>{""});
    const std::vector<std::string>& lines = run.errors().errorLog().lines();
    ASSERT_EQ(run.errors().ErrorCount(), 1);
    EXPECT_EQ(lines[1], "Module:  Main");
    std::string message;
    for (const std::string& line : lines)
        message += line + "\n";
    EXPECT_NE(message.find("/opt/nowhere/lame"), std::string::npos) << message;
    EXPECT_NE(message.find("apt install lame"), std::string::npos) << message;
    EXPECT_EQ(message.find("Exception"), std::string::npos) << message;
    EXPECT_TRUE(run.errors().isVisible());
}

// ---- a program killed during a run ----

// The program's side of the kill test: a run of two files with two encoders that wait
// until they are stopped, replacing an existing output. It never ends by itself.
TEST(ConversionKillTest, ChildRun) {
    const QByteArray folder = qgetenv("BREVLIN_KILL_TEST_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "run by KilledProgramLeavesNoEncoderAndNoOutput";
    const std::string music = folder.toStdString();
    FileRun run(music);
    run.form().tsOptions->edLameExe->setText(FAKE_LAME);
    run.convert({"a.wav", "b.wav"}, 2, true, false);
    ADD_FAILURE() << "the run ended";
}

TEST(ConversionKillTest, KilledProgramLeavesNoEncoderAndNoOutput) {
    TempFolder root;
    const std::string music = root.file("music");
    fs::create_directories(music);
    wav(music, "a.wav", 1);
    wav(music, "b.wav", 1);
    std::ofstream(music + "/a.mp3") << "the file being replaced";
    const std::string gate = root.file("gate");
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0); // never opened for writing

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BREVLIN_KILL_TEST_FOLDER", QString::fromStdString(music));
    environment.insert("FAKE_LAME_GATE", QString::fromStdString(gate));
    environment.insert("FAKE_LAME_LINES", "1");
    environment.insert("FAKE_LAME_DELAY_MS", "0");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromLocal8Bit(QCoreApplication::applicationFilePath().toLocal8Bit()),
                  {"--gtest_filter=ConversionKillTest.ChildRun"});
    ASSERT_TRUE(program.waitForStarted());
    std::vector<int> encoders;
    ASSERT_TRUE(eventually([&] {
        const auto first = ProcessesWithArgument(music + "/a.wav");
        const auto second = ProcessesWithArgument(music + "/b.wav");
        if (first.empty() || second.empty())
            return false;
        encoders = {first[0], second[0]};
        return true;
    }));
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    program.waitForFinished();

    EXPECT_TRUE(eventually([&] {
        return ProcessState(encoders[0]) == 0 && ProcessState(encoders[1]) == 0;
    })) << "an encoder outlived the program";
    EXPECT_EQ(TempFolder::read(music + "/a.mp3"), "the file being replaced");
    EXPECT_FALSE(fs::exists(music + "/b.mp3"));
    for (const auto& [name, what] : listing(music))
        EXPECT_TRUE(name == "a.wav" || name == "b.wav" || name == "a.mp3" || name[0] == '.')
            << name;

    // The private folders the killed run left go when the next run writes there.
    FileRun next(music);
    next.convert({"b.wav"}, 1, true, false);
    for (const auto& [name, what] : listing(music))
        EXPECT_NE(name[0], '.') << name;
    expectSeconds(music + "/b.mp3", 1);
}

} // namespace
