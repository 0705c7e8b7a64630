#include "util/program_paths.h"

#include "temp_folder.h"
#include "unprivileged_child.h"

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

} // namespace
