// ./play --export and --import as a player moving to another computer meets them: the copy
// carries money, workshop and levels and leaves the switches of the store it lands in; a copy
// that cannot be taken whole is refused with status 2 and the store's file untouched; a store
// another copy of the game plays on is left alone with status 3.
#include "engine/settings/SqliteSettingsStore.h"
#include "engine/settings/StoreFile.h"
#include "tests/common/FileBytes.h"
#include "tests/common/RunProgram.h"
#include "tests/common/TestFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using mf::test::Bytes;
using mf::test::ProgramResult;

// The arguments are pasted into a shell command line, so the shell splits and expands them: paths
// have to go through Quoted first. The result's `out` mixes both output streams, which lets the
// tests search messages without caring which stream carried them.
ProgramResult RunGame(const std::string& args) {
    return mf::test::RunProgram((mf::test::BuildDir() / "apps/desktop/mowforge").string() + " " + args);
}

// Single quotes keep spaces and other shell characters in a path literal; the path itself must
// hold no single quote, which would end the quoting early.
std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Compared as exact text after the round trip, so even a change of spacing on the way would fail
// the test.
constexpr const char* kGrid = R"({"slots":[[1,2],[0,-1],[3,1]]})";

TEST(CopyCommand, ExportThenImportOnAnotherStoreGivesTheSameMoneyGridAndLevels) {
    const mf::test::TestFolder home("copy-round-trip");
    const fs::path from = home.path() / "from.db", to = home.path() / "to.db",
                   copy = home.path() / "copy.json";
    {
        // The inner block ends the store's life here, so this process has let go of the file
        // before the game opens it.
        auto store = eng::SqliteSettingsStore::Open(from.string());
        store->SetInt("Money", 1790);
        store->SetInt("daopian", 3);
        store->SetInt("buyTimes", 6);
        store->SetText("workshopGrid", kGrid);
        store->SetInt("Sound", 0);
    }
    {
        auto store = eng::SqliteSettingsStore::Open(to.string());
        store->SetInt("Money", 4);
        // Set only in the receiving store. It must read 0 after the import, which shows that a
        // copy replaces the old progress and is not merged into it.
        store->SetInt("lunzi", 2);
        // Differs from the 0 in the exporting store, so a switch carried over by mistake would be
        // seen.
        store->SetInt("Sound", 1);
    }
    const ProgramResult exported = RunGame("--save " + Quoted(from) + " --export " + Quoted(copy));
    ASSERT_EQ(exported.status, 0) << exported.out;
    EXPECT_EQ(Bytes(copy).find("Sound"), std::string::npos) << "settings stay out of a copy";
    const ProgramResult imported = RunGame("--save " + Quoted(to) + " --import " + Quoted(copy));
    ASSERT_EQ(imported.status, 0) << imported.out;
    auto store = eng::SqliteSettingsStore::Open(to.string());
    EXPECT_EQ(store->GetInt("Money"), 1790);
    EXPECT_EQ(store->GetInt("daopian"), 3);
    EXPECT_EQ(store->GetInt("lunzi"), 0);
    EXPECT_EQ(store->GetInt("buyTimes"), 6);
    EXPECT_EQ(store->GetText("workshopGrid"), kGrid);
    EXPECT_EQ(store->GetInt("Sound"), 1) << "the switch of the store it lands in stays";
    const std::string loadedAt = store->GetText("lastPlayed").value_or("");
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // The time is stored as text in milliseconds, and 60000 allows one minute between the import
    // and this check. A missing value becomes "0", so it fails the comparison instead of making
    // stod throw.
    EXPECT_NEAR(std::stod(loadedAt.empty() ? "0" : loadedAt), static_cast<double>(nowMs), 60000.0)
        << "the time of last play is the time of loading";
}

TEST(CopyCommand, ABadCopyIsRefusedWithStatusTwoAndTheStoreUntouched) {
    const mf::test::TestFolder home("copy-refused");
    const fs::path store = home.path() / "settings.db";
    // The temporary store is gone at the end of this statement, so the bytes taken next are those
    // of a closed store.
    eng::SqliteSettingsStore::Open(store.string())->SetInt("Money", 77);
    const std::string before = Bytes(store);
    // Each text is meant to trip a different check, and `says` tells which one answered. The
    // third, for example, has the right game and format, so only its level 7, above the limit of
    // 4, can refuse it. Its Money of 5 would replace the 77 if anything were applied before the
    // refusal.
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"another game's file", R"({"game":"lawnbash","format":1,"progress":{"Money":5}})",
         "not a mowforge copy"},
        {"a later format", R"({"game":"mowforge","format":9,"progress":{"Money":5}})", "later version"},
        {"a level out of range", R"({"game":"mowforge","format":1,"progress":{"Money":5,"daopian":7}})",
         "\"daopian\" is 7, outside 0 to 4"},
        {"a damaged code", "MF1.eyJnYW1lIjoibW93Zm9yZ2UifQ.00000000", "the code is damaged"},
        {"a huge file", std::string(200000, '{'), "too large"},
    };
    // All cases share one store and one snapshot, so a case that changes the file makes the later
    // ones fail too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        home.Write("bad.json", c.text);
        const ProgramResult r =
            RunGame("--save " + Quoted(store) + " --import " + Quoted(home.path() / "bad.json"));
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("is unchanged"), std::string::npos) << r.out;
        EXPECT_EQ(Bytes(store), before);
    }
}

TEST(CopyCommand, AStoreAnotherCopyHoldsIsLeftAloneWithStatusThree) {
    const mf::test::TestFolder home("copy-in-use");
    const fs::path store = home.path() / "settings.db", copy = home.path() / "copy.json";
    home.Write("copy.json", R"({"game":"mowforge","format":1,"progress":{"Money":5}})");
    // Held until the test returns, so both runs below meet a store in use.
    const eng::StoreFile running(store.string()); // this test process plays on it meanwhile
    ASSERT_FALSE(running.inUse());
    // The spaces around each option separate it from the quoted paths it is joined between.
    for (const char* command : {" --import ", " --export "}) {
        SCOPED_TRACE(command);
        const ProgramResult r = RunGame("--save " + Quoted(store) + command + Quoted(copy));
        EXPECT_EQ(r.status, 3) << r.out;
        EXPECT_NE(r.out.find("is in use by another copy of mowforge"), std::string::npos) << r.out;
    }
    // The same file is the import's source and the export's target: unchanged bytes show that the
    // refused export did not write over it.
    EXPECT_EQ(Bytes(copy), R"({"game":"mowforge","format":1,"progress":{"Money":5}})");
}

} // namespace
