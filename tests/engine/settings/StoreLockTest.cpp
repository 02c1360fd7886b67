// One copy per store file: the lock is exclusive, says when another holds it, and is gone with
// its holder.
#include "engine/settings/StoreLock.h"

#include "tests/engine/settings/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace eng {
namespace {

// Most cases build StoreLock objects on paths in a temporary directory and read the outcome from
// result(), with error(), errorNumber() or realPath() for the details. Constructing the object
// tries for the lock and destroying it lets go, so a named object keeps the lock through the
// checks below it, while a temporary gives it up at the end of its statement. The cases run from
// two holders competing, through links that lead to one store, to paths where no lock can be had.
TEST(StoreLock, IsHeldByOneHolderAtATimeAndFreeAgainWhenItGoes) {
    testutil::TempDir dir;
    const std::string path = dir.File("save/settings.db"); // its folder is made as the store's is
    auto first = std::make_unique<StoreLock>(path);
    EXPECT_EQ(first->result(), StoreLock::Result::Held) << first->error();
    // Another holder, in this process or another, finds it taken.
    EXPECT_EQ(StoreLock(path).result(), StoreLock::Result::InUse);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // _exit skips destructors, so the child's copies of `dir` and `first` run no cleanup on what
    // the parent still uses.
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
    // Nothing can be created below a regular file, so making the lock file fails; the error names
    // it as the store's name plus ".lock".
    const StoreLock lock(dir.File("plain") + "/settings.db");
    EXPECT_EQ(lock.result(), StoreLock::Result::Unavailable);
    EXPECT_NE(lock.error().find("settings.db.lock"), std::string::npos) << lock.error();
}

TEST(StoreLock, EveryNameOfOneStoreIsOneLock) {
    testutil::TempDir dir;
    const std::string store = dir.File("settings.db");
    testutil::WriteBytes(store, "");
    std::filesystem::create_directories(dir.Path() / "elsewhere");
    std::filesystem::create_symlink(store, dir.File("alias.db"));
    // A relative target is resolved from the link's own folder, so this one climbs out of
    // elsewhere/ to reach the store.
    std::filesystem::create_symlink("../settings.db", dir.File("elsewhere/relative.db"));
    // Two hops, chain.db to alias.db to settings.db: following a single link would stop at the
    // wrong name.
    std::filesystem::create_symlink(dir.File("alias.db"), dir.File("chain.db"));
    // A link to a store not made yet leads to where SQLite will make it.
    std::filesystem::create_symlink("later.db", dir.File("pending.db"));
    const StoreLock held(store);
    ASSERT_EQ(held.result(), StoreLock::Result::Held) << held.error();
    for (const char* name : {"alias.db", "elsewhere/relative.db", "chain.db", "./elsewhere/../settings.db"}) {
        const StoreLock other(dir.File(name));
        EXPECT_EQ(other.result(), StoreLock::Result::InUse) << name;
        // realPath() is filled in even when the lock is refused.
        EXPECT_EQ(other.realPath(), held.realPath()) << name;
    }
    // `pending` stays alive while the second lock is built on the same target, so only the
    // resolved paths are compared, not the results.
    const StoreLock pending(dir.File("pending.db"));
    EXPECT_EQ(pending.realPath(), StoreLock(dir.File("later.db")).realPath());
    EXPECT_FALSE(std::filesystem::exists(dir.File("alias.db.lock"))) << "no lock of its own beside the link";
}

TEST(StoreLock, APathThatIsNoFileMakesNoLockFile) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "folder");
    EXPECT_EQ(StoreLock(dir.File("folder")).result(), StoreLock::Result::NotAFile);
    EXPECT_FALSE(std::filesystem::exists(dir.File("folder.lock")));
    const bool leftByOthers = std::filesystem::exists("/dev/zero.lock"); // an older build made it
    EXPECT_EQ(StoreLock("/dev/zero").result(), StoreLock::Result::NotAFile);
    if (!leftByOthers) {
        EXPECT_FALSE(std::filesystem::exists("/dev/zero.lock"));
    }
}

TEST(StoreLock, ALockFileThatIsAFolderIsUnavailableWithTheReason) {
    testutil::TempDir dir;
    // A directory already has the lock file's name, so the failure is EISDIR, kept in
    // errorNumber().
    std::filesystem::create_directories(dir.Path() / "settings.db.lock");
    const StoreLock lock(dir.File("settings.db"));
    EXPECT_EQ(lock.result(), StoreLock::Result::Unavailable);
    EXPECT_EQ(lock.errorNumber(), EISDIR) << lock.error();
}

} // namespace
} // namespace eng
