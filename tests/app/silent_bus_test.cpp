// The program with a session bus that takes connections and never answers. Run once on
// the platform of the tests and once more on a real X server, where the toolkit itself
// asks the bus while the first window is built (accessibility, menu bar, tray).
#include "instance_process.h"
#include "process_state.h"
#include "silent_session_bus.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include "eventually.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

class SilentBusTest : public ::testing::Test {
protected:
    SilentBusTest() {
        std::filesystem::copy_file(BREVLIN_EXECUTABLE, m_program);
        std::filesystem::copy_file(BREVLIN_WINDOWS_MODULE, m_folder.file("libbrevlin-windows.so"));
        std::filesystem::copy_file(BREVLIN_DECODER, m_folder.file("brevlin-decode"));
    }

    // The program with the silent bus as its session bus, on the platform of the test run
    // (windows) or with no window system at all.
    std::unique_ptr<InstanceProcess> start(const std::vector<std::string>& arguments,
                                           bool windows = true) {
        // A bus of its own for each program: what the bus hears is from this one.
        m_bus.reset();
        m_bus.emplace(m_busFolder.file("bus"));
        std::vector<std::string> environment{"DBUS_SESSION_BUS_ADDRESS=" + m_bus->address(),
                                             "XDG_RUNTIME_DIR=" + m_runtime.path(),
                                             "BREVLIN_INSTANCE_REPORT=1"};
        if (!windows)
            environment.insert(environment.end(),
                               {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
        return std::make_unique<InstanceProcess>(m_program, arguments, environment,
                                                 m_folder.path());
    }

    // An encoder that writes a partial output, starts a child that sleeps for `mark`
    // seconds (a number no other test uses, to find it by) and then says "started" into a
    // FIFO and waits for its child.
    void writeHangingEncoder(const std::string& mark) {
        const std::string encoder = m_folder.write("encoder.sh", "#!/bin/sh\n"
                                                                 "for last; do :; done\n"
                                                                 "echo partial > \"$last\"\n"
                                                                 "sleep " +
                                                                     mark +
                                                                     " &\n"
                                                                     "echo started > '" +
                                                                     m_fifo +
                                                                     "'\n"
                                                                     "wait\n");
        ::chmod(encoder.c_str(), 0700);
        m_folder.write("brevlin.ini", "[MAIN]\nLameExe=" + encoder + "\n");
    }

    // Waits for the encoder's word through the FIFO.
    std::string encoderWord() const {
        std::ifstream fifo(m_fifo);
        std::string word;
        std::getline(fifo, word);
        return word;
    }

    // What the folder holds besides the program's own files.
    std::vector<std::string> hiddenFiles() const {
        std::vector<std::string> hidden;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            if (entry.path().filename().string()[0] == '.')
                hidden.push_back(entry.path().filename().string());
        return hidden;
    }

    TempFolder m_folder;
    TempFolder m_runtime;
    TempFolder m_busFolder;
    std::optional<SilentSessionBus> m_bus;
    std::string m_program = m_folder.file("brevlin");
    std::string m_fifo = m_busFolder.file("encoder.fifo");
};

// The main window shows without waiting for the bus, and SIGTERM ends the program at
// every stage: before the window, while the program asks the bus, and once it runs.
TEST_F(SilentBusTest, MainWindowShowsAndTerminationEndsTheProgramAtEveryStage) {
    const struct {
        const char* stage;
        const char* until; // the last report line before the signal
        bool waitForTheBus;
    } cases[] = {
        {"before the window", "start interactive", false},
        {"while the bus is asked", "start interactive", true},
        {"with the window shown", "shown", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        auto first = start({});
        std::string line;
        while (line != c.until) {
            line = first->nextLine();
            ASSERT_NE(line, "");
        }
        if (c.waitForTheBus)
            m_bus->waitForNextSpeaker();
        ::kill(first->processId(), SIGTERM);
        const int status = first->waitForExit();
        if (std::string(c.until) == "shown") {
            EXPECT_EQ(status, 0);
        }
    }
}

// A batch run with windows finishes its output and puts it in place.
TEST_F(SilentBusTest, BatchRunWithWindowsPutsItsOutputInPlace) {
    writeSineWav(m_folder.file("song.wav"), 0.2);
    auto batch = start({"-b", "song.wav"});
    EXPECT_EQ(batch->waitForExit(), 0);
    EXPECT_GT(std::filesystem::file_size(m_folder.file("song.mp3")), 1000u);
    EXPECT_EQ(hiddenFiles(), std::vector<std::string>());
}

// SIGTERM in a batch run, with windows and without: once the encoder runs (before the
// windows exist, as a batch run starts its encoder first), while the program asks the bus,
// and while the overwrite question is open. The run is aborted: status 1, the encoder and
// its child stopped, the partial output removed and a file to be replaced left as it was.
TEST_F(SilentBusTest, TerminationEndsABatchRunAtEveryStage) {
    writeSineWav(m_folder.file("song.wav"), 0.2);
    ASSERT_EQ(::mkfifo(m_fifo.c_str(), 0600), 0);
    enum class Stage { EncoderRuns, BusAsked, QuestionOpen };
    const struct {
        const char* name;
        Stage stage;
        bool windows;
    } cases[] = {
        {"encoder runs, windows", Stage::EncoderRuns, true},
        {"encoder runs, no windows", Stage::EncoderRuns, false},
        {"bus asked", Stage::BusAsked, true},
        {"question open", Stage::QuestionOpen, true},
    };
    int mark = 6171;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sleepMark = std::to_string(++mark);
        writeHangingEncoder(sleepMark);
        const bool replaces = c.stage == Stage::QuestionOpen;
        if (replaces)
            m_folder.write("song.mp3", "old");
        auto batch = start({"-b", "song.wav"}, c.windows);
        if (c.stage == Stage::EncoderRuns) {
            EXPECT_EQ(encoderWord(), "started");
        }
        if (c.stage == Stage::BusAsked)
            m_bus->waitForNextSpeaker();
        if (c.stage == Stage::QuestionOpen) {
            std::string line;
            while (line != "question") {
                line = batch->nextLine();
                ASSERT_NE(line, "");
            }
        }
        ::kill(batch->processId(), SIGTERM);
        EXPECT_EQ(batch->waitForExit(), 1);
        if (replaces) {
            EXPECT_EQ(TempFolder::read(m_folder.file("song.mp3")), "old");
            std::filesystem::remove(m_folder.file("song.mp3"));
        } else {
            EXPECT_FALSE(std::filesystem::exists(m_folder.file("song.mp3")));
        }
        EXPECT_EQ(hiddenFiles(), std::vector<std::string>());
        EXPECT_TRUE(eventually([&] { return ProcessesWithArgument(sleepMark).empty(); }));
        std::filesystem::remove(m_folder.file("Errors.log"));
    }
}

} // namespace
