// A tool writes a designer's file back only over the bytes this run read: a file changed on disk
// meanwhile (another editor saved it) is refused by name and left as it is, and the write is whole.
#include "engine/assets/AssetFileCache.h"
#include "engine/assets/AssetStore.h"
#include "tests/common/FileBytes.h"
#include "tests/common/TestFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Runs a step and returns the message of its AssetError, or an empty string when it throws
// nothing. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const eng::AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(AssetWrite, WritesOverTheBytesReadAndThenCountsItsOwnAsRead) {
    const mf::test::TestFolder folder("asset-write");
    folder.Write("GameConfig.json", R"({"earn": 8})");
    eng::AssetStore store(folder.path());
    // This read is what allows the write: the store compares the file with the bytes it read
    // before it replaces them.
    store.ReadJson("", "GameConfig");
    EXPECT_EQ(store.ReadForWriting("", "GameConfig"), R"({"earn": 8})");
    store.WriteUnchanged("", "GameConfig", R"({"earn": 9})");
    EXPECT_EQ(mf::test::Bytes(folder.path() / "GameConfig.json"), R"({"earn": 9})");
    // A .part file still lying beside the target would mean that the write left its intermediate
    // file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "GameConfig.json.part"));
    // A second change of the same run goes over the first.
    store.WriteUnchanged("", "GameConfig", R"({"earn": 10})");
    // The second write had no read in between. It passes only if the store took the bytes of its
    // first write, the 9, as the ones it last read.
    EXPECT_EQ(store.ReadJson("", "GameConfig")["earn"], 10);
}

TEST(AssetWrite, AFileChangedOnDiskOrNeverReadIsRefusedByNameAndLeftAsItIs) {
    const mf::test::TestFolder folder("asset-write");
    std::filesystem::create_directories(folder.path() / "scenes");
    folder.Write("scenes/Main.json", R"({"objects": []})");
    eng::AssetStore store(folder.path());
    const std::string file = (folder.path() / "scenes" / "Main.json").string();

    // Without a read there are no bytes to compare with, so the write is refused with a message of
    // its own instead of being let through.
    EXPECT_EQ(ErrorOf([&] { store.WriteUnchanged("scenes", "Main", "{}"); }),
              file + ": not written back, since this run has not read it");

    store.ReadJson("scenes", "Main");
    folder.Write("scenes/Main.json", R"({"objects": [{}]})"); // the designer saved it elsewhere
    const std::string changed =
        file +
        ": changed on disk since this run read it; not overwritten (that change would be lost): load it "
        "again, then write back";
    // ReadForWriting refuses as well, so a tool learns of the change before it works out an edit
    // on stale text.
    EXPECT_EQ(ErrorOf([&] { store.ReadForWriting("scenes", "Main"); }), changed);
    EXPECT_EQ(ErrorOf([&] { store.WriteUnchanged("scenes", "Main", "{}"); }), changed);
    EXPECT_EQ(mf::test::Bytes(folder.path() / "scenes" / "Main.json"), R"({"objects": [{}]})");

    // Read again, it can be written.
    store.ReadJson("scenes", "Main");
    // The read above replaced the remembered bytes with those now on disk, so the comparison holds
    // again.
    store.WriteUnchanged("scenes", "Main", "{}");
    EXPECT_EQ(mf::test::Bytes(folder.path() / "scenes" / "Main.json"), "{}");
}

TEST(AssetWrite, AStoreOnACacheWritesOnlyWhileTheFileHoldsTheCachedBytes) {
    const mf::test::TestFolder folder("asset-write");
    folder.Write("GameConfig.json", R"({"earn": 8})");
    eng::AssetFileCache files;
    eng::AssetStore first(folder.path(), &files);
    first.ReadJson("", "GameConfig");
    folder.Write("GameConfig.json", R"({"earn": 16})");
    eng::AssetStore second(folder.path(), &files);
    second.ReadJson("", "GameConfig"); // the cached bytes, not the file's
    // The second store was made after the file changed but was given the cached 8, while the disk
    // holds 16. Writing an edit based on the 8 would lose the 16.
    EXPECT_NE(ErrorOf([&] { second.WriteUnchanged("", "GameConfig", "{}"); }), "");
    EXPECT_EQ(mf::test::Bytes(folder.path() / "GameConfig.json"), R"({"earn": 16})");
}

TEST(AssetWrite, ALinkInsideTheFolderStaysALink) {
    const mf::test::TestFolder folder("asset-write");
    folder.Write("Real.json", "{}");
    // The link's target is relative, so it is resolved from the folder the link lies in.
    std::filesystem::create_symlink("Real.json", folder.path() / "GameConfig.json");
    eng::AssetStore store(folder.path());
    store.ReadJson("", "GameConfig");
    store.WriteUnchanged("", "GameConfig", "[]");
    // Renaming a finished file over the link's own path would turn the link into a plain file and
    // leave Real.json with its old content. The two checks together show that the write went to
    // the target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "GameConfig.json"));
    EXPECT_EQ(mf::test::Bytes(folder.path() / "Real.json"), "[]");
}

TEST(AssetWrite, AFileChangesSinceReadOnlyWhenItsBytesDo) {
    const mf::test::TestFolder folder("asset-write");
    folder.Write("GameConfig.json", R"({"earn": 8})");
    eng::AssetStore store(folder.path());
    const std::filesystem::path file = store.PathOf("", "GameConfig");
    EXPECT_TRUE(store.FilesRead().empty());
    // A file that was never read does not count as changed, although WriteUnchanged would refuse
    // to write it.
    EXPECT_FALSE(store.ChangedSinceRead(file)) << "never read";
    store.ReadJson("", "GameConfig");
    EXPECT_EQ(store.FilesRead(), std::vector<std::filesystem::path>{file});
    folder.Write("GameConfig.json", R"({"earn": 8})"); // saved again as it was
    // Saving gives the file a new time but the same bytes, and only the bytes decide.
    EXPECT_FALSE(store.ChangedSinceRead(file));
    folder.Write("GameConfig.json", R"({"earn": 9})");
    EXPECT_TRUE(store.ChangedSinceRead(file));
    std::filesystem::remove(file);
    // A file that can no longer be found differs from what was read, so its removal counts as a
    // change.
    EXPECT_TRUE(store.ChangedSinceRead(file)) << "gone";
}

} // namespace
