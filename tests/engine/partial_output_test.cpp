#include "engine/partial_output.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Someone who may write the output folder swaps the private folder's name for a link to a
// folder of the user's between the reservation and the encoder's writing: the encoder still
// writes the reserved file, nothing lands in the linked folder, and the file is put in place.
TEST(PartialOutput, ASwappedFolderNameRedirectsNothing) {
    TempFolder shared, victim;
    const std::string output = shared.file("song.mp3");
    const std::string partial = PartialOutput::reserve(output);
    std::string privateName;
    for (const std::string& name : TempFolder::names(shared.path()))
        privateName = name;
    ASSERT_EQ(privateName.rfind(PartialOutput::FolderPrefix, 0), 0u) << privateName;
    EXPECT_EQ(fs::status(shared.file(privateName)).permissions() & fs::perms::all,
              fs::perms::owner_all);
    fs::rename(shared.file(privateName), shared.file("moved"));
    fs::create_directory_symlink(victim.path(), shared.file(privateName));

    std::ofstream(partial) << "encoded";
    EXPECT_TRUE(TempFolder::names(victim.path()).empty());
    std::string reason;
    ASSERT_TRUE(PartialOutput::putInPlace(partial, output, reason)) << reason;
    EXPECT_EQ(TempFolder::read(output), "encoded");
    EXPECT_TRUE(TempFolder::names(victim.path()).empty());
    // The folder held is removed wherever it was moved; the link is not followed.
    EXPECT_FALSE(fs::exists(shared.file("moved")));
    EXPECT_TRUE(fs::is_symlink(shared.file(privateName)));
}

// A partial output that is discarded goes with its folder, whatever else was put in it.
TEST(PartialOutput, DiscardRemovesTheFolderAndEverythingInIt) {
    TempFolder folder;
    const std::string partial = PartialOutput::reserve(folder.file("a.mp3"));
    std::ofstream(partial) << "half";
    std::ofstream(fs::path(partial).parent_path() / ".brevlin-copy") << "tagged copy";
    PartialOutput::discard(partial);
    EXPECT_TRUE(TempFolder::names(folder.path()).empty());
    // A second release of the same name touches nothing.
    const std::string other = PartialOutput::reserve(folder.file("b.mp3"));
    PartialOutput::discard(partial);
    EXPECT_EQ(TempFolder::names(folder.path()).size(), 1u);
    PartialOutput::discard(other);
}

// What a killed run leaves is removed by the next run in that folder; the folders of a
// running process, and anything that is not a private folder of this user's, stay.
TEST(PartialOutput, LeftoversOfEndedProcessesAreRemoved) {
    TempFolder folder;
    const pid_t child = ::fork();
    if (child == 0) {
        PartialOutput::reserve(folder.file("killed.mp3"));
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string live = PartialOutput::reserve(folder.file("live.mp3"));
    const std::string fake = folder.file(std::string(PartialOutput::FolderPrefix) + "999999-zz");
    fs::create_directory_symlink(folder.path(), fake);
    ASSERT_EQ(TempFolder::names(folder.path()).size(), 3u);
    PartialOutput::removeLeftovers(folder.path());
    const std::vector<std::string> left = TempFolder::names(folder.path());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(fs::is_symlink(fake));
    EXPECT_TRUE(fs::exists(live));
    PartialOutput::discard(live);
}

} // namespace
