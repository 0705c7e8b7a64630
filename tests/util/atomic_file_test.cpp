#include "util/atomic_file.h"

#include "engine/partial_output.h"
#include "tagging/tagged_copy.h"
#include "util/path_text.h"
#include "util/safe_file_writer.h"

#include "small_file_system.h"
#include "temp_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

const std::string V1Tag = "TAG" + std::string(125, ' ');

// One of the program's writers that replace a file through AtomicFile.
struct Writer {
    const char* name;
    bool followsLinks;
    // Replaces the file at path; what the file must hold afterwards.
    std::function<std::string(const std::string& path)> replace;
};

const Writer writers[] = {
    {"settings", true,
     [](const std::string& path) {
         EXPECT_FALSE(SafeFileWriter::replace(path, "saved"));
         return std::string("saved");
     }},
    {"encoder output", false,
     [](const std::string& path) {
         const std::string partial = PartialOutput::reserve(path);
         std::ofstream(partial, std::ios::binary | std::ios::trunc) << "encoded";
         std::string reason;
         EXPECT_TRUE(PartialOutput::putInPlace(partial, path, reason)) << reason;
         return std::string("encoded");
     }},
    {"tagged copy", true,
     [](const std::string& path) {
         const std::string before = TempFolder::read(AtomicFile::finalTarget(path));
         std::optional<TaggedCopy> copy = TaggedCopy::create(path);
         if (!copy) {
             ADD_FAILURE() << "no copy";
             return before;
         }
         EXPECT_EQ(folderOf(copy->path()), folderOf(AtomicFile::finalTarget(path)));
         std::ofstream(copy->path(), std::ios::binary | std::ios::app) << V1Tag;
         EXPECT_TRUE(copy->replaceOriginal(false, true));
         return before + V1Tag;
     }},
};

// Every writer keeps a replaced file's mode; a link is either written through to its file
// and stays, or is itself replaced by a new file, which then gets a new file's mode rather
// than the link's or its target's. Nothing is left beside the files.
TEST(AtomicFile, WritersKeepTheReplacedModeAndTreatLinksTheirWay) {
    const mode_t oldMask = ::umask(022);
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        TempFolder folder;
        const std::string kept = folder.write("kept", "old content");
        ::chmod(kept.c_str(), 0640);
        EXPECT_EQ(TempFolder::read(kept), writer.replace(kept));
        EXPECT_EQ(modeOf(kept), 0640u);

        fs::create_directory(folder.file("real"));
        const std::string target = folder.write("real/target", "old target");
        ::chmod(target.c_str(), 0600);
        const std::string link = folder.file("link");
        ASSERT_EQ(::symlink("real/target", link.c_str()), 0);
        const std::string written = writer.replace(link);
        if (writer.followsLinks) {
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_EQ(TempFolder::read(target), written);
            EXPECT_EQ(modeOf(target), 0600u);
        } else {
            EXPECT_FALSE(fs::is_symlink(link));
            EXPECT_EQ(TempFolder::read(link), written);
            EXPECT_EQ(modeOf(link), 0644u);
            EXPECT_EQ(TempFolder::read(target), "old target");
        }
        EXPECT_EQ(TempFolder::names(folder.path()),
                  (std::vector<std::string>{"kept", "link", "real"}));
        EXPECT_EQ(TempFolder::names(folder.file("real")), std::vector<std::string>{"target"});
    }
    ::umask(oldMask);
}

// A write that fails, while writing or at the rename, is reported with the system's
// reason; the old file stays whole and no temporary file is left.
TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNothingElse) {
    SmallFileSystem disk("64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string kept = disk.file("kept.ini");
    std::ofstream(kept) << "old";
    fs::create_directory(disk.file("folder"));
    disk.leaveFree(0);
    struct Case {
        const char* name;
        std::string path;
        std::size_t size;
        int error;
    };
    const Case cases[] = {
        {"full disk", kept, 256 * 1024, ENOSPC},
        {"a folder at the name", disk.file("folder"), 0, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SafeFileWriter::replace(c.path, std::string(c.size, 'x')).value(), c.error);
        {
            // An abandoned write goes with the object.
            AtomicFile file = AtomicFile::create(c.path, AtomicFile::Links::Follow);
            ASSERT_FALSE(file.error());
            std::error_code error = file.write(std::string(c.size, 'x'));
            if (!error)
                error = file.commit();
            EXPECT_EQ(error.value(), c.error);
        }
        EXPECT_EQ(TempFolder::read(kept), "old");
        EXPECT_EQ(disk.names(), (std::vector<std::string>{"filler", "folder", "kept.ini"}));
    }
}

} // namespace
