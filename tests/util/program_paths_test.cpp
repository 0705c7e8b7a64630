#include "util/program_paths.h"

#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ProgramPaths, FolderOfDropsTrailingSlashAndDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/brevlin/brevlin", "/opt/brevlin"},
        {"/opt/brevlin/./brevlin", "/opt/brevlin"},
        {"/brevlin", ""},
        {"/x.wav", ""},
        {"brevlin", ""},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(ProgramPaths::folderOf(path), folder) << path;
}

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
    if (::geteuid() == 0)
        GTEST_SKIP() << "every folder is writable for root";
    TempFolder folder;
    ::mkdir(folder.file("bin").c_str(), 0555);
    ProgramPaths paths(folder.file("bin/brevlin"), folder.file("config"));
    EXPECT_TRUE(paths.writesToConfigFolder());
    EXPECT_EQ(paths.settingsFile(), folder.file("config/brevlin/brevlin.ini"));
    EXPECT_EQ(paths.presetsFolder(), folder.file("config/brevlin/presets"));
    EXPECT_EQ(paths.langFolder(), folder.file("bin/lang"));
    paths.createStartFolders();
    struct stat info;
    EXPECT_EQ(::stat(paths.presetsFolder().c_str(), &info), 0);
}

} // namespace
