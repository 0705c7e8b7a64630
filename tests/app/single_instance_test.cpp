// Two real copies of the program on the offscreen platform, each in its own runtime
// folder so the tests do not meet a Brevlin the user is running.
#include "app/hand_off_codec.h"
#include "app/program_start.h"
#include "util/hex_text.h"
#include "util/unix_socket.h"

#include "instance_process.h"
#include "temp_folder.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace {

class SingleInstance : public ::testing::Test {
protected:
    // A copy of the built program in a folder of its own, with its own settings file.
    std::string install(const std::string& folderName) {
        const std::string folder = m_folder.file(folderName);
        std::filesystem::create_directories(folder);
        const std::string program = folder + "/brevlin";
        std::filesystem::copy_file(BREVLIN_EXECUTABLE, program);
        std::filesystem::copy_file(BREVLIN_WINDOWS_MODULE, folder + "/libbrevlin-windows.so");
        return program;
    }

    std::vector<std::string> environment(const std::string& handOffWait) const {
        std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen",
                                             "XDG_RUNTIME_DIR=" + m_runtime.path(),
                                             "BREVLIN_INSTANCE_REPORT=1"};
        if (!handOffWait.empty())
            environment.push_back("BREVLIN_HANDOFF_WAIT_MS=" + handOffWait);
        return environment;
    }

    std::unique_ptr<InstanceProcess> start(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::string& handOffWait = "0",
                                           const std::string& workingFolder = std::string()) {
        return std::make_unique<InstanceProcess>(program, arguments, environment(handOffWait),
                                                 workingFolder);
    }

    std::string socketPath() const {
        return m_runtime.path() + "/" + ProgramStart::mutexName() + ".socket";
    }

    // The first interactive instance, once it listens for hand-offs and has taken the
    // files of its own command line into the list.
    std::unique_ptr<InstanceProcess> startFirst(const std::string& program,
                                                const std::vector<std::string>& arguments = {},
                                                const std::string& listed = "listed") {
        auto first = start(program, arguments);
        EXPECT_EQ(first->nextLine(), "start interactive");
        EXPECT_EQ(first->nextLine(), "listening");
        EXPECT_EQ(first->nextLine(), "shown");
        EXPECT_EQ(first->nextLine(), listed);
        return first;
    }

    // A second start hands the names over in one message; the first instance comes to the
    // front, receives them and, once its collection timer fires, lists them.
    void expectHandOff(const std::string& program, InstanceProcess& first,
                       const std::vector<std::string>& arguments, const std::string& received,
                       const std::string& workingFolder = std::string()) {
        auto second = start(program, arguments, "0", workingFolder);
        EXPECT_EQ(second->nextLine(), "start handoff");
        EXPECT_EQ(second->waitForExit(), 0);
        EXPECT_EQ(first.nextLine(), "activated");
        EXPECT_EQ(first.nextLine(), received);
    }

    static std::string hexes(const std::string& head, const std::vector<std::string>& names) {
        std::string line = head;
        for (const auto& name : names)
            line += " " + HexText(name);
        return line;
    }

    // A file the list admits (it only looks at the name and that the file exists).
    std::string wav(const std::string& name) {
        std::filesystem::create_directories(
            std::filesystem::path(m_folder.file("music/" + name)).parent_path());
        return m_folder.write("music/" + name, "RIFF");
    }

    TempFolder m_folder;
    TempFolder m_runtime;
};

TEST_F(SingleInstance, SecondInstanceWaitsAndHandsOverEveryNameInOrderAsExactBytes) {
    const std::string program = install("a");
    auto first = startFirst(program);
    const std::string odd = "/music/a b \"q\" $(touch x) -b \xc3\xa4\xff\xfe\nline.wav";
    const std::vector<std::string> names{odd, "/music/second.wav", "/music/b/first.wav"};
    const auto started = std::chrono::steady_clock::now();
    auto second = start(program, {names[0], "-O", names[1], "-PRESET", "x", names[2]}, "");
    EXPECT_EQ(second->nextLine(), "start handoff");
    EXPECT_EQ(second->waitForExit(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_EQ(first->nextLine(), "activated");
    EXPECT_EQ(first->nextLine(), hexes("received", names)); // switches stay behind
    EXPECT_EQ(first->nextLine(), "listed");                 // none of them exists
    // The first instance keeps running and takes the next ones too.
    expectHandOff(program, *first, {"/music/third.wav"}, hexes("received", {"/music/third.wav"}));
}

TEST_F(SingleInstance, SecondStartWithThreeFilesPutsAllThreeIntoTheList) {
    const std::string program = install("a");
    auto first = startFirst(program);
    const std::vector<std::string> files{wav("c.wav"), wav("a.wav"), wav("b.wav")};
    expectHandOff(program, *first, files, hexes("received", files));
    EXPECT_EQ(first->nextLine(), hexes("listed", {files[1], files[2], files[0]}));
}

TEST_F(SingleInstance, RelativeNamesAreExpandedByTheSender) {
    const std::string program = install("a");
    auto first = startFirst(program);
    const std::string file = wav("rel.wav");
    m_folder.write("music/songs.lst", "rel.wav\n");
    // The list file's relative line names a file of the sender's folder, too.
    expectHandOff(program, *first, {"rel.wav", "./songs.lst"}, hexes("received", {file, file}),
                  m_folder.file("music"));
    EXPECT_EQ(first->nextLine(), hexes("listed", {file}));
}

TEST_F(SingleInstance, FirstStartQueuesNamesWithLineBreaksAndSearchesFolders) {
    const std::string program = install("a");
    const std::string broken = wav("two\nlines.wav");
    const std::string inFolder = wav("folder/x.wav");
    const std::string deeper = wav("folder/sub/y.wav");
    const std::string mp3 = wav("folder/z.mp3");
    auto first = startFirst(program, {broken, m_folder.file("music/folder")},
                            hexes("listed", {inFolder, deeper, mp3, broken}));
}

TEST_F(SingleInstance, PlainSecondStartBringsTheFirstToTheFront) {
    const std::string program = install("a");
    auto first = startFirst(program);
    expectHandOff(program, *first, {}, "received");
    expectHandOff(program, *first, {"x.wav"}, hexes("received", {m_folder.path() + "/x.wav"}),
                  m_folder.path());
}

TEST_F(SingleInstance, CopyFromAnotherPathIsNotTakenForTheRunningInstance) {
    const std::string program = install("a");
    const std::string copy = install("b");
    auto first = startFirst(program);
    // The copy's hand-off is not taken: it says so in one line and ends with status 1.
    const std::string errors = m_folder.file("errors.txt");
    InstanceProcess other(copy, {"/dropped.wav"}, environment("0"), std::string(), errors);
    EXPECT_EQ(other.nextLine(), "start handoff");
    EXPECT_EQ(other.waitForExit(), 1);
    EXPECT_EQ(TempFolder::read(errors),
              "brevlin: the running instance did not take the hand-off; nothing was passed on\n");
    expectHandOff(program, *first, {"/taken.wav"}, hexes("received", {"/taken.wav"}));
}

TEST_F(SingleInstance, BatchInstancesTakeNoPart) {
    const std::string program = install("a");
    // A batch run neither holds nor tests the lock: an interactive start beside it is
    // a first instance.
    auto batch = start(program, {"-B", "song.wav"});
    EXPECT_EQ(batch->nextLine(), "start batch");
    auto first = startFirst(program);
    auto laterBatch = start(program, {"song.wav", "-batch"});
    EXPECT_EQ(laterBatch->nextLine(), "start batch");
    laterBatch->waitForExit();
    expectHandOff(program, *first, {"/taken.wav"}, hexes("received", {"/taken.wav"}));
}

TEST_F(SingleInstance, MultipleInstancesSettingLetsEveryInstanceRun) {
    const std::string program = install("a");
    m_folder.write("a/brevlin.ini", "[MAIN]\nbMultipleInstances=1\n");
    auto first = startFirst(program);
    auto second = start(program, {"song.wav"});
    EXPECT_EQ(second->nextLine(), "start interactive");
    second->stop();
}

// Peers of the same user that misbehave: one asks without end and never reads the
// answers, two hundred others connect and say nothing.
TEST_F(SingleInstance, PeersThatFloodOrStayQuietLeaveTheFirstInstanceAnswering) {
    const std::string program = install("a");
    auto first = startFirst(program);
    const std::string socket = socketPath();
    FileDescriptor flood = UnixSocket::connectTo(socket);
    ASSERT_TRUE(flood.valid());
    std::string questions;
    for (int i = 0; i < 1000; ++i)
        questions += HandOffCodec::encode(HandOffCodec::Identify);
    // The first instance drops the flooding peer, whose sending then fails.
    bool sending = true;
    for (int round = 0; round < 1000 && sending; ++round)
        sending = UnixSocket::sendAll(flood.get(), questions, 60000);
    EXPECT_FALSE(sending);
    std::vector<FileDescriptor> quiet;
    for (int i = 0; i < 200; ++i) {
        quiet.push_back(UnixSocket::connectTo(socket));
        ASSERT_TRUE(quiet.back().valid());
    }
    expectHandOff(program, *first, {"/taken.wav"}, hexes("received", {"/taken.wav"}));
    ::kill(first->processId(), SIGTERM);
    EXPECT_EQ(first->waitForExit(), 0);
}

// Ten local peers that connect again and again, each in its own way (saying nothing,
// sending garbage, asking who is there without end and never reading the answers), keep no
// second start from handing over.
TEST_F(SingleInstance, CrowdOfLocalPeersLosesNoHandOff) {
    const std::string program = install("a");
    auto first = startFirst(program);
    const std::string identify = HandOffCodec::encode(HandOffCodec::Identify);
    const std::string said[] = {"", "garbage\xff\x00\x01", std::string(4096, 'N'),
                                identify + identify + identify,
                                HandOffCodec::encode(HandOffCodec::Names, "half").substr(0, 7)};
    std::atomic<bool> stop{false};
    std::vector<std::thread> crowd;
    for (int i = 0; i < 10; ++i)
        crowd.emplace_back([this, &stop, &said, i] {
            const std::string& words = said[i % std::size(said)];
            std::vector<FileDescriptor> held;
            while (!stop) {
                FileDescriptor peer = UnixSocket::connectTo(socketPath());
                if (!peer.valid())
                    continue;
                UnixSocket::sendAll(peer.get(), words, 100);
                held.push_back(std::move(peer));
                if (held.size() > 8)
                    held.erase(held.begin());
            }
        });
    for (const char* name : {"/music/one.wav", "/music/two.wav", "/music/three.wav"}) {
        expectHandOff(program, *first, {name}, hexes("received", {name}));
        EXPECT_EQ(first->nextLine(), "listed"); // none of them exists
    }
    stop = true;
    for (std::thread& peer : crowd)
        peer.join();
    ::kill(first->processId(), SIGTERM);
    EXPECT_EQ(first->waitForExit(), 0);
}

} // namespace
