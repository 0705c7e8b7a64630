#include "util/instance_lock.h"

#include "temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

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
    // A runtime folder that others can enter is not used.
    ::chmod(m_runtime.path().c_str(), 0755);
    const std::string fallback = InstanceLock::runtimeFolder();
    EXPECT_EQ(fallback, "/tmp/brevlin-" + std::to_string(::getuid()));
    struct stat info;
    ASSERT_EQ(::stat(fallback.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(InstanceLockTest, UnusableFolderCountsAsHeld) {
    ::setenv("XDG_RUNTIME_DIR", (m_runtime.path() + "/missing").c_str(), 1);
    const std::string tmpFallback = "/tmp/brevlin-" + std::to_string(::getuid());
    // The fallback folder is usable here, so make the lock file itself unopenable.
    ::mkdir(tmpFallback.c_str(), 0700);
    const std::string blocker = tmpFallback + "/brevlin-test-blocked.lock";
    ::mkdir(blocker.c_str(), 0700);
    EXPECT_TRUE(InstanceLock("brevlin-test-blocked").alreadyExisted());
    ::rmdir(blocker.c_str());
}

} // namespace
