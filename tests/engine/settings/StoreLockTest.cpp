// One copy per store file: the lock is exclusive, says when another holds it, and is gone with
// its holder.
#include "engine/settings/StoreLock.h"

#include "tests/engine/settings/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

TEST(StoreLock, IsHeldByOneHolderAtATimeAndFreeAgainWhenItGoes) {
    testutil::TempDir dir;
    const std::string path = dir.File("save/settings.db"); // its folder is made as the store's is
    auto first = std::make_unique<StoreLock>(path);
    EXPECT_EQ(first->result(), StoreLock::Result::Held) << first->error();
    // Another holder, in this process or another, finds it taken.
    EXPECT_EQ(StoreLock(path).result(), StoreLock::Result::InUse);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(StoreLock(path).result() == StoreLock::Result::InUse ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another process sees the lock too";
    first.reset();
    EXPECT_EQ(StoreLock(path).result(), StoreLock::Result::Held);
    EXPECT_EQ(StoreLock::InUseMessage("/a/settings.db"),
              "/a/settings.db is in use by another copy of mowforge");
}

TEST(StoreLock, ALockFileThatCannotBeMadeIsUnavailableWithTheReason) {
    testutil::TempDir dir;
    testutil::WriteBytes(dir.File("plain"), "x");
    const StoreLock lock(dir.File("plain") + "/settings.db");
    EXPECT_EQ(lock.result(), StoreLock::Result::Unavailable);
    EXPECT_NE(lock.error().find("settings.db.lock"), std::string::npos) << lock.error();
}

} // namespace
} // namespace eng
