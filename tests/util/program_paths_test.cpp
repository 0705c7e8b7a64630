#include "util/program_paths.h"

#include "temp_folder.h"
#include "unprivileged_child.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ProgramPaths, WritableProgramFolderHoldsEverything) {
    TempFolder folder;
    ProgramPaths paths(folder.file("brevlin"), "/nonexistent/config");
    EXPECT_FALSE(paths.writesToConfigFolder());
    EXPECT_EQ(paths.settingsFile(), folder.file("brevlin.ini"));
    EXPECT_EQ(paths.lastSettingsFile(), folder.file("presets/__Last.ini"));
    EXPECT_EQ(paths.errorLogFile(), folder.file("Errors.log"));
    EXPECT_EQ(paths.langFolder(), folder.file("lang"));
    EXPECT_EQ(paths.defaultLamePath(), "lame");
    folder.write("lame", "#!/bin/sh\n");
    ::chmod(folder.file("lame").c_str(), 0755);
    EXPECT_EQ(paths.defaultLamePath(), folder.file("lame"));
}

TEST(ProgramPaths, UnwritableProgramFolderWritesToConfigFolder) {
    TempFolder folder;
    ::mkdir(folder.file("bin").c_str(), 0555);
    ::chmod(folder.path().c_str(), 0777); // the child makes the config folder here
    // Root may write to every folder: the paths are taken by a child that is not root.
    const std::string seen = RunUnprivileged([&folder] {
        ProgramPaths paths(folder.file("bin/brevlin"), folder.file("config"));
        paths.createStartFolders();
        struct stat info;
        return std::string(paths.writesToConfigFolder() ? "config" : "program") + "\n" +
               paths.settingsFile() + "\n" + paths.presetsFolder() + "\n" + paths.langFolder() +
               "\n" + (::stat(paths.presetsFolder().c_str(), &info) == 0 ? "made" : "missing");
    });
    EXPECT_EQ(seen, "config\n" + folder.file("config/brevlin/brevlin.ini") + "\n" +
                        folder.file("config/brevlin/presets") + "\n" + folder.file("bin/lang") +
                        "\nmade");
}

// An installed copy: nothing shipped beside <prefix>/bin/brevlin, the shipped files in
// <prefix>/share/brevlin. It reads from there, runs its helpers from <prefix>/lib/brevlin
// and writes to the config folder although its own folder is writable.
TEST(ProgramPaths, InstalledCopyUsesTheShareAndLibFoldersAndTheConfigFolder) {
    TempFolder folder;
    std::filesystem::create_directories(folder.file("usr/bin"));
    std::filesystem::create_directories(folder.file("usr/share/brevlin/lang"));
    const ProgramPaths paths(folder.file("usr/bin/brevlin"), folder.file("config"));
    EXPECT_TRUE(paths.installed());
    EXPECT_EQ(paths.shippedFolder(), folder.file("usr/share/brevlin"));
    EXPECT_EQ(paths.langFolder(), folder.file("usr/share/brevlin/lang"));
    EXPECT_EQ(paths.helpFolder(), folder.file("usr/share/brevlin/help"));
    EXPECT_EQ(paths.genresFile(), folder.file("usr/share/brevlin/genres.txt"));
    EXPECT_EQ(paths.helperFolder(), folder.file("usr/lib/brevlin"));
    EXPECT_EQ(paths.decoderPath(), folder.file("usr/lib/brevlin/brevlin-decode"));
    EXPECT_TRUE(paths.writesToConfigFolder());
    EXPECT_EQ(paths.settingsFile(), folder.file("config/brevlin/brevlin.ini"));
    EXPECT_EQ(paths.errorLogFile(), folder.file("config/brevlin/Errors.log"));
    EXPECT_EQ(paths.lastOperationFile(), folder.file("config/brevlin/last_operation.txt"));
    EXPECT_EQ(paths.presetsFolder(), folder.file("config/brevlin/presets"));
}

// Shipped files beside the executable make a portable copy, even with an installed
// share folder above it: everything stays beside it, as in the build folder.
TEST(ProgramPaths, ShippedFilesBesideTheProgramWinOverTheShareFolder) {
    TempFolder folder;
    std::filesystem::create_directories(folder.file("usr/bin/lang"));
    std::filesystem::create_directories(folder.file("usr/share/brevlin/lang"));
    const ProgramPaths paths(folder.file("usr/bin/brevlin"), folder.file("config"));
    EXPECT_FALSE(paths.installed());
    EXPECT_EQ(paths.langFolder(), folder.file("usr/bin/lang"));
    EXPECT_EQ(paths.decoderPath(), folder.file("usr/bin/brevlin-decode"));
    EXPECT_EQ(paths.helperFolder(), folder.file("usr/bin"));
    EXPECT_EQ(paths.settingsFile(), folder.file("usr/bin/brevlin.ini"));
}

} // namespace
