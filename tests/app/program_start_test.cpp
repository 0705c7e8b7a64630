/*
 * Checks ProgramStart's decisions before any window exists: which road a start takes, reading a
 * boolean from a settings file, recognizing the running instance, and the hand-off wait read from
 * the environment. Each start gets a program path as its first argument, as a real command line
 * would.
 */
#include "app/program_start.h"

#include "temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Path = ProgramStart::Path;

ProgramStart startWith(std::vector<std::string> arguments, const std::string& settingsFile) {
    arguments.insert(arguments.begin(), "/opt/brevlin/brevlin");
    return ProgramStart(ProgramArguments(arguments), settingsFile);
}

// A batch switch in any position wins, whatever the lock says and even after -PRESET. Otherwise an
// existing lock means a hand-off, unless the settings allow multiple instances. "-bx" is no batch
// switch, so with the lock it hands off.
TEST(ProgramStart, ChoosesTheRoad) {
    TempFolder folder;
    const std::string missing = folder.file("brevlin.ini");
    const std::string many = folder.write("many.ini", "[main]\nBMULTIPLEINSTANCES = 1\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string settings;
        bool lockExisted;
        Path path;
    } cases[] = {
        {{}, missing, false, Path::Interactive},
        {{}, missing, true, Path::HandOff},
        {{"song.wav"}, many, true, Path::Interactive},
        {{"-b", "song.wav"}, missing, true, Path::Batch},
        {{"song.wav", "-BATCH"}, missing, true, Path::Batch},
        {{"-PRESET", "-b"}, missing, false, Path::Batch},
        {{"-bx"}, missing, true, Path::HandOff},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startWith(c.arguments, c.settings).choose(c.lockExisted), c.path)
            << (c.arguments.empty() ? "" : c.arguments[0]) << " " << c.lockExisted;
    EXPECT_EQ(::access(missing.c_str(), F_OK), -1) << "reading created the settings file";
}

// Section and key match without case, "7" reads as true and "0" as false. A missing file gives the
// default and is not created.
TEST(ProgramStart, IniReadBool) {
    TempFolder folder;
    const std::string file = folder.write("b.ini", "[MAIN]\non=7\noff=0\nword=yes\n");
    EXPECT_TRUE(ProgramStart::IniReadBool(file, "main", "ON", false));
    EXPECT_FALSE(ProgramStart::IniReadBool(file, "MAIN", "off", true));
    EXPECT_TRUE(ProgramStart::IniReadBool(file, "MAIN", "word", true));
    EXPECT_TRUE(ProgramStart::IniReadBool(folder.file("none.ini"), "MAIN", "on", true));
    EXPECT_EQ(::access(folder.file("none.ini").c_str(), F_OK), -1);
}

// The path must match exactly, case included, while the class name matches without case. An empty
// path is no match, even against an empty one.
TEST(ProgramStart, RunningInstanceMatchesPathWithCaseAndClassWithoutCase) {
    const std::string self = "/opt/Brevlin/brevlin";
    EXPECT_TRUE(ProgramStart::isRunningInstance(self, self, "TFormMain"));
    EXPECT_TRUE(ProgramStart::isRunningInstance(self, self, "tformmain"));
    EXPECT_FALSE(ProgramStart::isRunningInstance(self, "/opt/brevlin/brevlin", "TFormMain"));
    EXPECT_FALSE(ProgramStart::isRunningInstance(self, "/home/u/brevlin", "TFormMain"));
    EXPECT_FALSE(ProgramStart::isRunningInstance(self, self, "TFormProgress"));
    EXPECT_FALSE(ProgramStart::isRunningInstance("", "", "TFormMain"));
}

TEST(ProgramStart, HandOffWaitComesFromOnePlace) {
    // Unset, non-numeric and negative values give 1000 milliseconds, while 0 is kept as it is.
    const auto waitWith = [](const char* value) {
        if (value)
            ::setenv(ProgramStart::HandOffWaitVariable, value, 1);
        else
            ::unsetenv(ProgramStart::HandOffWaitVariable);
        // The variable is removed right after the read so it cannot reach later tests or the
        // processes they start.
        const auto wait = ProgramStart::handOffWait();
        ::unsetenv(ProgramStart::HandOffWaitVariable);
        return wait.count();
    };
    EXPECT_EQ(waitWith(nullptr), 1000);
    EXPECT_EQ(waitWith("25"), 25);
    EXPECT_EQ(waitWith("0"), 0);
    EXPECT_EQ(waitWith("soon"), 1000);
    EXPECT_EQ(waitWith("-5"), 1000);
}

} // namespace
