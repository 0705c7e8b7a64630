#include "util/instance_lock.h"

#include "temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_oldRuntime = old ? old : "";
        ::setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
    }
    void TearDown() override {
        if (m_oldRuntime.empty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
    }
    TempFolder m_runtime;
    std::string m_oldRuntime;
};

TEST_F(InstanceLockTest, ExistsWhileAnyHolderRuns) {
    auto first = std::make_unique<InstanceLock>("brevlin-test");
    EXPECT_FALSE(first->alreadyExisted());
    auto second = std::make_unique<InstanceLock>("brevlin-test");
    EXPECT_TRUE(second->alreadyExisted());
    EXPECT_FALSE(InstanceLock("another-name").alreadyExisted());
    first.reset();
    // The second holder still keeps the name, like an open mutex handle.
    EXPECT_TRUE(InstanceLock("brevlin-test").alreadyExisted());
    second.reset();
    EXPECT_FALSE(InstanceLock("brevlin-test").alreadyExisted());
}

TEST_F(InstanceLockTest, LivesInAPrivateRuntimeFolder) {
    EXPECT_EQ(InstanceLock::pathFor("n", ".lock"), m_runtime.path() + "/n.lock");
    // A runtime folder that others can enter is not used: the fallback is made instead
    // (here one of the test's own, not the user's real one).
    ::chmod(m_runtime.path().c_str(), 0755);
    TempFolder tmp;
    EXPECT_EQ(InstanceLock::tmpFallbackFolder(), "/tmp/brevlin-" + std::to_string(::getuid()));
    const std::string fallback = InstanceLock::runtimeFolder(nullptr, tmp.file("brevlin-1000"));
    EXPECT_EQ(fallback, tmp.file("brevlin-1000"));
    struct stat info;
    ASSERT_EQ(::stat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// Without a private runtime folder (its name in /tmp taken first by another user, or a
// link put there) the lock is not usable and says why; it never counts as held.
TEST_F(InstanceLockTest, SquattedFallbackFolderMakesTheLockUnusable) {
    ::setenv("XDG_RUNTIME_DIR", (m_runtime.path() + "/missing").c_str(), 1);
    TempFolder tmp;
    const std::string target = tmp.file("target");
    ::mkdir(target.c_str(), 0700);
    const std::string link = tmp.file("brevlin-link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const std::string open = tmp.file("brevlin-open");
    ::mkdir(open.c_str(), 0700);
    ::chmod(open.c_str(), 0777);
    const std::string file = tmp.write("brevlin-file", "");
    struct Case {
        std::string folder;
        std::string problem;
    };
    std::vector<Case> cases{{link, link + " is a symbolic link"},
                            {open, open + " can be entered by other users"},
                            {file, file + " is not a folder"}};
    if (::getuid() == 0) {
        const std::string foreign = tmp.file("brevlin-foreign");
        ::mkdir(foreign.c_str(), 0700);
        ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
        cases.push_back({foreign, foreign + " belongs to another user"});
    }
    for (const auto& c : cases) {
        const InstanceLock lock("brevlin-test", c.folder);
        EXPECT_FALSE(lock.usable()) << c.folder;
        EXPECT_FALSE(lock.alreadyExisted()) << c.folder;
        EXPECT_EQ(lock.problem(), c.problem);
    }
    // Nothing was created through the link.
    EXPECT_FALSE(std::filesystem::exists(target + "/brevlin-test.lock"));
    const std::string fresh = tmp.file("brevlin-fresh");
    const InstanceLock made("brevlin-test", fresh);
    EXPECT_TRUE(made.usable());
    EXPECT_TRUE(std::filesystem::exists(fresh + "/brevlin-test.lock"));
}

} // namespace
