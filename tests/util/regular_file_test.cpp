/*
 * Checks that RegularFile reads only regular files within a size limit, reporting FIFOs, devices,
 * links to devices and folders as not regular. IniFile uses the same rule: any settings file that
 * cannot be read behaves as empty, so callers get their defaults. The fixture builds one file of
 * each kind in a TempFolder before every test.
 */
#include "util/ini_file.h"
#include "util/regular_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files that are no ordinary files, or far too large: none may hang a reader or fill the
// memory.
class BadFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening a FIFO for reading would wait for a writer, and reading /dev/zero never ends, so
        // both must be turned away before any read.
        ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
        ASSERT_EQ(::symlink("/dev/zero", folder.file("zero").c_str()), 0);
        ::mkdir(folder.file("folder").c_str(), 0755);
        folder.write("huge", "");
        // truncate makes the file one byte over IniFile's limit without writing its data.
        ASSERT_EQ(::truncate(folder.file("huge").c_str(), IniFile::MaxFileSize + 1), 0);
        folder.write("good.ini", "[MAIN]\nKey=value\n");
    }
    TempFolder folder;
};

TEST_F(BadFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
    using Status = RegularFile::Status;
    const std::pair<std::string, Status> cases[] = {
        {folder.file("good.ini"), Status::Read},     {folder.file("fifo"), Status::NotRegular},
        {"/dev/zero", Status::NotRegular},           {folder.file("zero"), Status::NotRegular},
        {folder.file("folder"), Status::NotRegular}, {folder.file("huge"), Status::TooLarge},
        {folder.file("missing"), Status::Missing},
    };
    for (const auto& [path, status] : cases) {
        const RegularFile::Content content = RegularFile::read(path, IniFile::MaxFileSize);
        EXPECT_EQ(content.status, status) << path;
        // Content bytes are filled only when the status is Read; each refusal leaves them empty.
        EXPECT_EQ(content.bytes.empty(), status != Status::Read) << path;
    }
    // The limit is the caller's: the same good file is too large for a limit of 5 bytes.
    EXPECT_EQ(RegularFile::read(folder.file("good.ini"), 5).status, Status::TooLarge);
    try {
        // readOrThrow turns a refusal into a runtime_error whose message names the quoted path.
        RegularFile::readOrThrow(folder.file("fifo"), 100);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "\"" + folder.file("fifo") + "\" is not a regular file");
    }
}

TEST_F(BadFiles, SettingsFilesThatCannotBeReadGiveTheDefaults) {
    for (const char* name : {"fifo", "zero", "huge", "folder"}) {
        // Each unreadable kind gives the default and lists no sections, instead of failing or
        // blocking.
        const IniFile ini(folder.file(name));
        EXPECT_EQ(ini.readString("MAIN", "Key", "default"), "default") << name;
        EXPECT_TRUE(ini.sectionNames().empty()) << name;
    }
    // A device path given directly, rather than through a link, also reads as empty.
    EXPECT_EQ(IniFile("/dev/zero").readString("MAIN", "Key", "default"), "default");
    EXPECT_EQ(IniFile(folder.file("good.ini")).readString("MAIN", "Key", "default"), "value");
}

} // namespace
