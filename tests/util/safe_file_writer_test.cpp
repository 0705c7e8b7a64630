/*
 * Tests SafeFileWriter's replace and append against a temporary folder: each test lays out files,
 * links or folder permissions, calls the writer, then checks the returned error code, the file
 * contents, the permission bits and the folder listing. An empty (false) error code means success
 * throughout. The failure test runs the writer through RunUnprivileged so that a read-only folder
 * really refuses writes. It gives the folder back its write permission before checking the
 * results.
 */
#include "util/safe_file_writer.h"

#include "temp_folder.h"
#include "unprivileged_child.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat does not follow a final link, and the mask keeps the permission, setuid, setgid and sticky
// bits but drops the file type; the return value is ignored, so a failed call yields 0 from the
// zeroed struct.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(SafeFileWriter, WritesNewAndReplacedFilesWithTheirPermissions) {
    TempFolder folder;
    // A fixed umask makes the modes of new files predictable: 0644 for a plain file and 0744 for
    // an executable one, while replaced files keep their old mode and Executable adds only the
    // owner's execute bit (0640 becomes 0740).
    const mode_t oldMask = ::umask(022);
    struct Case {
        const char* name;
        mode_t before; // 0: no file yet
        SafeFileWriter::Mode mode;
        mode_t after;
    };
    const Case cases[] = {
        {"new.ini", 0, SafeFileWriter::Mode::Plain, 0644},
        {"private.ini", 0600, SafeFileWriter::Mode::Plain, 0600},
        {"shared.ini", 0664, SafeFileWriter::Mode::Plain, 0664},
        {"new.sh", 0, SafeFileWriter::Mode::Executable, 0744},
        {"old.sh", 0640, SafeFileWriter::Mode::Executable, 0740},
    };
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        if (c.before) {
            // The old content is longer than "new", so a replace that overwrote without truncating
            // would leave trailing text and fail the read check.
            folder.write(c.name, "old content that is longer");
            ::chmod(path.c_str(), c.before);
        }
        EXPECT_FALSE(SafeFileWriter::replace(path, "new", c.mode)) << c.name;
        EXPECT_EQ(TempFolder::read(path), "new") << c.name;
        EXPECT_EQ(modeOf(path), c.after) << c.name;
    }
    ::umask(oldMask);
    // Nothing is left beside the files.
    EXPECT_EQ(TempFolder::names(folder.path()).size(), std::size(cases));
}

// The relative link resolves against its own folder, the chain needs two hops, and the dangling
// link points at a file that does not exist yet.
TEST(SafeFileWriter, WritesThroughLinksAndKeepsThem) {
    TempFolder folder;
    std::filesystem::create_directories(folder.file("real"));
    const std::string target = folder.write("real/settings.ini", "old");
    ASSERT_EQ(::symlink("real/settings.ini", folder.file("relative.ini").c_str()), 0);
    ASSERT_EQ(::symlink(folder.file("relative.ini").c_str(), folder.file("chain.ini").c_str()), 0);
    ASSERT_EQ(::symlink("real/missing.ini", folder.file("dangling.ini").c_str()), 0);

    EXPECT_FALSE(SafeFileWriter::replace(folder.file("chain.ini"), "through two links"));
    EXPECT_EQ(TempFolder::read(target), "through two links");
    EXPECT_FALSE(SafeFileWriter::replace(folder.file("dangling.ini"), "made"));
    EXPECT_EQ(TempFolder::read(folder.file("real/missing.ini")), "made");
    // Each link must still be a link afterwards, so the write went to the final target instead of
    // replacing the link with a regular file.
    for (const char* link : {"relative.ini", "chain.ini", "dangling.ini"})
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file(link))) << link;
    // Only the two targets are in the folder, so no temporary file was left behind.
    EXPECT_EQ(TempFolder::names(folder.file("real")),
              (std::vector<std::string>{"missing.ini", "settings.ini"}));
}

TEST(SafeFileWriter, FailureIsReportedAndLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder.write("kept.ini", "old");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.path().c_str(), 0555); // no room for the temporary file
    // The unprivileged run matters because a privileged user ignores the folder's 0555 bits and
    // both writes would succeed.
    const std::string result = RunUnprivileged([&path] {
        const std::error_code replaced = SafeFileWriter::replace(path, "new");
        const std::error_code appended = SafeFileWriter::append(path + ".log", "line\n");
        return std::to_string(replaced.value()) + " " + std::to_string(appended.value());
    });
    ::chmod(folder.path().c_str(), 0755);
    // Both calls fail with EACCES: replace cannot place its temporary file, and append cannot
    // create the .log in the read-only folder.
    EXPECT_EQ(result, std::to_string(EACCES) + " " + std::to_string(EACCES));
    EXPECT_EQ(TempFolder::read(path), "old");
    EXPECT_EQ(TempFolder::names(folder.path()), (std::vector<std::string>{"kept.ini"}));
    // Missing parent folders are not created; replace reports a nonzero error.
    EXPECT_TRUE(SafeFileWriter::replace(folder.file("no/such/folder.ini"), "x"));
}

TEST(SafeFileWriter, AppendsCreateAndExtend) {
    TempFolder folder;
    const std::string log = folder.file("Errors.log");
    // The first append creates the file and the second adds to its end.
    EXPECT_FALSE(SafeFileWriter::append(log, "one\n"));
    EXPECT_FALSE(SafeFileWriter::append(log, "two\n"));
    EXPECT_EQ(TempFolder::read(log), "one\ntwo\n");
    EXPECT_TRUE(SafeFileWriter::append(folder.file("missing/Errors.log"), "x"));
}

} // namespace
