// A new lawn is one saved step: a game killed while it starts the next lawn starts again on the
// old lawn whole or on the new lawn whole, never on a mix of the two (the money of one and the
// levels of the other, an emptied grid on the old lawn, the old goal on the new one, …). A child
// process plays the step on a store file and kills itself at one of the store's writes, just
// before the write reaches the file or just after; and the simulator, playing the step on a
// file, is killed at a random moment of it. The next start on that file tells which lawn it found.
#include "engine/settings/SqliteSettingsStore.h"
#include "tests/common/TestFolder.h"
#include "tests/e2e/sim/PipedSim.h"
#include "tests/support/TestGame.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A store in front of another that counts the writes reaching it and, at the `killAt`-th one
/// (1 first; 0: never), kills its own process with SIGKILL, before or after passing it on.
class KillingStore final : public eng::SettingsStore {
public:
    explicit KillingStore(eng::SettingsStore& inner) : _inner(inner) {}
    int killAt = 0;
    bool afterTheWrite = false;
    int writes = 0; ///< writes passed on so far

    bool Has(std::string_view key) const override { return _inner.Has(key); }
    std::optional<std::int32_t> GetInt(std::string_view key) const override { return _inner.GetInt(key); }
    std::optional<float> GetFloat(std::string_view key) const override { return _inner.GetFloat(key); }
    std::optional<std::string> GetText(std::string_view key) const override { return _inner.GetText(key); }
    std::optional<eng::UnfitValue> GetUnfit(std::string_view key) const override {
        return _inner.GetUnfit(key);
    }
    std::vector<eng::SettingEntry> All() const override { return _inner.All(); }

    void SetInt(std::string_view key, std::int32_t value) override {
        Write([&] { _inner.SetInt(key, value); });
    }
    void SetFloat(std::string_view key, float value) override {
        Write([&] { _inner.SetFloat(key, value); });
    }
    void SetText(std::string_view key, std::string_view value) override {
        Write([&] { _inner.SetText(key, value); });
    }
    void Clear() override {
        Write([&] { _inner.Clear(); });
    }
    void ClearExcept(const std::function<bool(std::string_view key)>& keep) override {
        Write([&] { _inner.ClearExcept(keep); });
    }
    void Commit(const std::vector<eng::SettingEntry>& entries) override {
        Write([&] { _inner.Commit(entries); });
    }

private:
    template <typename F> void Write(F&& write) {
        const bool now = killAt > 0 && writes + 1 == killAt;
        if (now && !afterTheWrite) ::kill(::getpid(), SIGKILL);
        write();
        ++writes;
        if (now) ::kill(::getpid(), SIGKILL);
    }
    eng::SettingsStore& _inner;
};

/// The old lawn, as a saved game holds it: every part at level 4, money, purchases, parts in the
/// grid, a goal under way and the hints learned.
void SaveOldLawn(const fs::path& file) {
    const std::unique_ptr<eng::SqliteSettingsStore> store = eng::SqliteSettingsStore::Open(file.string());
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing"})
        store->SetInt(key, 4);
    store->SetInt("Money", 987654);
    store->SetInt("buyTimes", 40);
    std::string grid = R"({"slots":[[1,4],[2,3],[3,1])";
    for (int i = 3; i < 15; ++i)
        grid += ",[0,-1]";
    store->SetText("workshopGrid", grid + "]}");
    store->SetInt("goalIndex", 1);
    store->SetInt("goalProgress", 0);
    for (const char* key : {"hintTap", "hintBuy", "hintUpgrade", "hintMerge"})
        store->SetInt(key, 1);
}

/// What decides which lawn a start found: the state's money, purchases, levels, slots, buyable
/// list, goal, lawn number and multiplier.
json LawnOf(const json& s) {
    json lawn;
    for (const char* field :
         {"money", "buyTimes", "levels", "slots", "buyable", "goal", "lawnNumber", "earnMultiplier"})
        lawn[field] = s[field];
    return lawn;
}

/// Starts the game on `file` (through `front` when given, else straight on the file), runs
/// `lines` and returns the state then.
json PlayOn(const fs::path& file, const std::string& lines, KillingStore* front = nullptr,
            eng::SettingsStore* backend = nullptr) {
    std::unique_ptr<eng::SqliteSettingsStore> own;
    if (!backend) {
        own = eng::SqliteSettingsStore::Open(file.string());
        backend = own.get();
    }
    mf::test::TestGame game;
    game.settings = front ? static_cast<eng::SettingsStore*>(front) : backend;
    game.StartSession(game.Options());
    game.Do(lines);
    return json::parse(game.Do("state"));
}

// The step as the player takes it: two taps on New lawn, then the first frames of the new lawn.
constexpr const char* kNewLawn = "frames 1\nnew-lawn\nframes 5";

/// The old lawn saved in `base`, and `file` to play it on (a copy of it).
class NewLawnKill : public ::testing::Test {
protected:
    void SetUp() override {
        SaveOldLawn(base);
        fs::copy_file(base, file, fs::copy_options::overwrite_existing);
    }
    const mf::test::TestFolder folder{"new-lawn-kill"};
    const fs::path base = folder.path() / "base.db";
    const fs::path file = folder.path() / "lawn.db";
};

TEST_F(NewLawnKill, AKillAtAnyWriteOfTheNewLawnLeavesTheOldLawnOrTheNewOneWhole) {
    // The two ends, unkilled: the old lawn as a start finds it, the new one after the step, and
    // how many writes reach the file from the start until the new lawn runs.
    const json oldLawn = LawnOf(PlayOn(file, "frames 1"));
    ASSERT_EQ(oldLawn["lawnNumber"], 1);
    ASSERT_TRUE(oldLawn["buyable"].empty()) << "every part at level 4: " << oldLawn;
    fs::copy_file(base, file, fs::copy_options::overwrite_existing);
    int writes = 0;
    {
        const std::unique_ptr<eng::SqliteSettingsStore> store = eng::SqliteSettingsStore::Open(file.string());
        KillingStore counting(*store);
        PlayOn(file, kNewLawn, &counting, store.get());
        writes = counting.writes;
    }
    const json newLawn = LawnOf(PlayOn(file, "frames 1"));
    ASSERT_EQ(newLawn["lawnNumber"], 2) << newLawn;
    ASSERT_NE(newLawn["money"], oldLawn["money"]);
    ASSERT_NE(newLawn["goal"], oldLawn["goal"]);
    ASSERT_GT(writes, 0);

    ::signal(SIGPIPE, SIG_IGN);
    int foundOld = 0, foundNew = 0;
    for (int at = 1; at <= writes; ++at)
        for (bool after : {false, true}) {
            const std::string where = "killed " + std::string(after ? "after" : "before") + " write " +
                                      std::to_string(at) + " of " + std::to_string(writes);
            SCOPED_TRACE(where);
            fs::copy_file(base, file, fs::copy_options::overwrite_existing);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0) << "fork failed";
            if (pid == 0) {
                // The child plays the step and dies at the write; it never returns into the test.
                try {
                    const std::unique_ptr<eng::SqliteSettingsStore> store =
                        eng::SqliteSettingsStore::Open(file.string());
                    KillingStore killing(*store);
                    killing.killAt = at;
                    killing.afterTheWrite = after;
                    PlayOn(file, kNewLawn, &killing, store.get());
                } catch (...) {
                    ::_exit(2);
                }
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

            const json found = LawnOf(PlayOn(file, "frames 1"));
            if (found == oldLawn) {
                ++foundOld;
            } else if (found == newLawn) {
                ++foundNew;
            } else {
                ADD_FAILURE() << "a mix of the two lawns:\n  found " << found << "\n  old   " << oldLawn
                              << "\n  new   " << newLawn;
            }
        }
    std::printf("new lawn killed at each of %d writes, before and after: old lawn %d, new lawn %d\n", writes,
                foundOld, foundNew);
    EXPECT_GT(foundOld, 0) << "some kills fell before the step reached the file";
    EXPECT_GT(foundNew, 0) << "some after it";
}

TEST_F(NewLawnKill, AKillAtAnyMomentOfTheSimulatorsNewLawnLeavesTheOldLawnOrTheNewOneWhole) {
    const json oldLawn = LawnOf(sim::test::StoredState(file));
    ASSERT_EQ(oldLawn["lawnNumber"], 1) << oldLawn;

    std::mt19937 random(28);
    sim::test::KilledStep killed;
    ASSERT_NO_FATAL_FAILURE(sim::test::KillWithinStep(base, file, "new-lawn\n", 20, random, killed));
    const json newLawn = LawnOf(killed.done);
    ASSERT_EQ(newLawn["lawnNumber"], 2) << newLawn;
    int foundOld = 0, foundNew = 0;
    for (size_t round = 0; round < killed.kept.size(); ++round) {
        const json found = LawnOf(killed.kept[round]);
        foundOld += found == oldLawn;
        foundNew += found == newLawn;
        EXPECT_TRUE(found == oldLawn || found == newLawn)
            << "round " << round << ", a mix of the two lawns:\n  found " << found << "\n  old   " << oldLawn
            << "\n  new   " << newLawn;
        EXPECT_TRUE(killed.kept[round]["saveError"].is_null());
    }
    std::printf("new lawn, %lld us unkilled: old lawn %d, new lawn %d\n", killed.micros, foundOld, foundNew);
    EXPECT_GT(foundOld, 0) << "some kills fell before the step was kept";
    EXPECT_GT(foundNew, 0) << "some after";
}

} // namespace
