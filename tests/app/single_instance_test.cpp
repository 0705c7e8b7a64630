// Two real copies of the program on the offscreen platform, each in its own runtime
// folder so the tests do not meet a Brevlin the user is running.
#include "instance_process.h"
#include "temp_folder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class SingleInstance : public ::testing::Test {
protected:
    // A copy of the built program in a folder of its own, with its own settings file.
    std::string install(const std::string& folderName) {
        const std::string folder = m_folder.file(folderName);
        std::filesystem::create_directories(folder);
        const std::string program = folder + "/brevlin";
        std::filesystem::copy_file(BREVLIN_EXECUTABLE, program);
        return program;
    }

    std::unique_ptr<InstanceProcess> start(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::string& handOffWait = "0") {
        std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen",
                                             "XDG_RUNTIME_DIR=" + m_runtime.path(),
                                             "BREVLIN_INSTANCE_REPORT=1"};
        if (!handOffWait.empty())
            environment.push_back("BREVLIN_HANDOFF_WAIT_MS=" + handOffWait);
        return std::make_unique<InstanceProcess>(program, arguments, environment);
    }

    // The first interactive instance, once it listens for hand-offs.
    std::unique_ptr<InstanceProcess> startFirst(const std::string& program) {
        auto first = start(program, {});
        EXPECT_EQ(first->nextLine(), "start interactive");
        EXPECT_EQ(first->nextLine(), "listening");
        return first;
    }

    void expectHandOff(const std::string& program, InstanceProcess& first,
                       const std::string& fileName) {
        auto second = start(program, {fileName});
        EXPECT_EQ(second->nextLine(), "start handoff");
        EXPECT_EQ(second->waitForExit(), 0);
        EXPECT_EQ(first.nextLine(), "activated");
        EXPECT_EQ(first.nextLine(), "received " + hex(fileName));
    }

    TempFolder m_folder;
    TempFolder m_runtime;
};

TEST_F(SingleInstance, SecondInstanceWaitsAndHandsOverTheFirstArgumentsExactBytes) {
    const std::string program = install("a");
    auto first = startFirst(program);
    const std::string name = "/music/a b \"q\" $(touch x) -b \xc3\xa4\xff\xfe.wav";
    const auto started = std::chrono::steady_clock::now();
    auto second = start(program, {name, "/music/second.wav"}, "");
    EXPECT_EQ(second->nextLine(), "start handoff");
    EXPECT_EQ(second->waitForExit(), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_EQ(first->nextLine(), "activated");
    EXPECT_EQ(first->nextLine(), "received " + hex(name)); // only the first argument
    // The first instance keeps running and takes the next one too.
    expectHandOff(program, *first, "/music/third.wav");
}

TEST_F(SingleInstance, SecondInstanceWithoutArgumentsEndsWithoutActivatingTheFirst) {
    const std::string program = install("a");
    auto first = startFirst(program);
    auto second = start(program, {});
    EXPECT_EQ(second->nextLine(), "start handoff");
    EXPECT_EQ(second->waitForExit(), 0);
    // The next thing the first instance hears of is the later hand-off.
    expectHandOff(program, *first, "x.wav");
}

TEST_F(SingleInstance, CopyFromAnotherPathIsNotTakenForTheRunningInstance) {
    const std::string program = install("a");
    const std::string copy = install("b");
    auto first = startFirst(program);
    auto other = start(copy, {"dropped.wav"});
    EXPECT_EQ(other->nextLine(), "start handoff");
    EXPECT_EQ(other->waitForExit(), 0);
    expectHandOff(program, *first, "taken.wav");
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
    expectHandOff(program, *first, "taken.wav");
}

TEST_F(SingleInstance, MultipleInstancesSettingLetsEveryInstanceRun) {
    const std::string program = install("a");
    m_folder.write("a/brevlin.ini", "[MAIN]\nbMultipleInstances=1\n");
    auto first = startFirst(program);
    auto second = start(program, {"song.wav"});
    EXPECT_EQ(second->nextLine(), "start interactive");
    second->stop();
}

} // namespace
