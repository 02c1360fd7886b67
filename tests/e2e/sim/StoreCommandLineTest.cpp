// The simulator on a store file as a player's copy of the game would be: killed at any moment of
// a buying session, on a disk that fills up, on a path it cannot use, and with a second copy
// started on the same file.
#include "engine/settings/SqliteSettingsStore.h"
#include "tests/common/FileBytes.h"
#include "tests/common/TestFolder.h"
#include "tests/e2e/sim/PipedSim.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sim::test::KilledStep;
using sim::test::KillWithinStep;
using sim::test::LastState;
using sim::test::PipedSim;
using sim::test::Result;
using sim::test::RunSim;
using sim::test::SimCommand;
using sim::test::StoredState;

/// Parts in the grid counted in level-1 purchases (a merge turns two of level n into one of n + 1).
long long PurchasesInGrid(const json& state) {
    long long n = 0;
    for (const json& slot : state["slots"])
        if (slot["partType"] != "None") n += 1LL << (slot["lv"].get<int>() - 1);
    return n;
}

/// The number of slots of a stored workshop grid.
size_t WorkshopSlots(const std::string& grid) {
    return json::parse(grid)["slots"].size();
}

/// What purchases 1 to `count` cost, as the buy button charges them.
long long PricesUpTo(int count) {
    long long sum = 0;
    for (int i = 1; i <= count; ++i)
        sum += std::llrint(static_cast<double>(static_cast<float>(i) * 11.5f * static_cast<float>(i + 1)));
    return sum;
}

TEST(SimStore, AKillAtAnyMomentOfABuyingSessionLeavesNoPartUnpaidAndNoPriceWithoutItsPart) {
    const mf::test::TestFolder folder("store-kill");
    const fs::path& dir = folder.path();
    ::signal(SIGPIPE, SIG_IGN); // a line written to a killed simulator must not end the test
    constexpr int kMoney = 1000000000;
    std::mt19937 random(14);
    std::uniform_int_distribution<int> lines(0, 18), micros(0, 3000);
    int killedMidway = 0;
    std::set<int> counts;
    for (int round = 0; round < 12; ++round) {
        const fs::path file = dir / ("store-" + std::to_string(round) + ".db");
        // A fast step keeps the session short of the mower's first earning: money only buys.
        PipedSim sim("--fps 1000 --set-int Money=" + std::to_string(kMoney) + " --save " + file.string() +
                     " --script -");
        ASSERT_GT(sim.pid, 0);
        sim.Send("state\n");
        ASSERT_FALSE(sim.Line().empty()) << "the simulator did not start";
        // The kill lands after some purchases, at some moment within the next one or between two.
        const int purchases = lines(random);
        for (int i = 0; i < purchases; ++i) {
            sim.Send("buy\n");
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
        if (sim.Kill()) ++killedMidway;

        const json s = StoredState(file);
        const int buyTimes = s["buyTimes"];
        counts.insert(buyTimes);
        SCOPED_TRACE("round " + std::to_string(round) + ", buyTimes " + std::to_string(buyTimes));
        EXPECT_EQ(PurchasesInGrid(s), buyTimes - 1) << "every paid purchase is in the grid, no other";
        EXPECT_EQ(s["money"].get<long long>(), kMoney - PricesUpTo(buyTimes - 1)) << "money taken = prices";
        EXPECT_TRUE(s["saveError"].is_null());
    }
    EXPECT_EQ(killedMidway, 12) << "every round was killed, none ended by itself";
    EXPECT_GE(counts.size(), 5u) << "the kills fell after as many different numbers of purchases";
    std::printf("purchases saved when killed:");
    for (int n : counts)
        std::printf(" %d", n - 1);
    std::printf("\n");
}

TEST(SimStore, AKillAtAnyMomentOfMergesAndADropLeavesEveryPaidPartInTheGridOrOnTheMower) {
    const mf::test::TestFolder folder("store-kill-merge");
    const fs::path& dir = folder.path();
    ::signal(SIGPIPE, SIG_IGN);
    constexpr int kMoney = 1000000000;
    // Every other part at its highest level, so every purchase is a blade: two purchases, a merge;
    // two more and two merges make a level-3 blade, which goes onto the mower (its level is set a
    // moment after the drop, in a step of its own).
    const std::vector<std::string> steps = {"buy",      "buy",      "drag 0 1",    "buy",  "buy",
                                            "drag 0 2", "drag 1 2", "drag 2 lawn", "run 1"};
    std::mt19937 random(27);
    std::uniform_int_distribution<size_t> upTo(0, steps.size());
    std::uniform_int_distribution<int> micros(0, 3000);
    std::set<std::string> outcomes;
    for (int round = 0; round < 16; ++round) {
        const fs::path file = dir / ("store-" + std::to_string(round) + ".db");
        PipedSim sim(
            "--fps 1000 --set-int zhijia=4 --set-int lunzi=4 --set-int tuijinqi=4 --set-int yinqing=4 "
            "--set-int Money=" +
            std::to_string(kMoney) + " --save " + file.string() + " --script -");
        ASSERT_GT(sim.pid, 0);
        sim.Send("state\n");
        ASSERT_FALSE(sim.Line().empty()) << "the simulator did not start";
        const size_t sent = upTo(random);
        for (size_t i = 0; i < sent; ++i) {
            sim.Send(steps[i] + "\n");
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
        EXPECT_TRUE(sim.Kill()) << "killed while running";

        // The next start lands a part that was in the air.
        const json s = StoredState(file);
        const int purchases = s["buyTimes"].get<int>() - 1, blade = s["levels"]["DaoPian"];
        const long long onMower = blade > 0 ? 1LL << (blade - 1) : 0;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(sent) + " lines sent, " +
                     std::to_string(purchases) + " purchases, blade " + std::to_string(blade));
        EXPECT_EQ(PurchasesInGrid(s) + onMower, purchases)
            << "every paid part is in the grid or on the mower";
        EXPECT_EQ(s["money"].get<long long>(), kMoney - PricesUpTo(purchases)) << "money taken = prices";
        EXPECT_TRUE(s["saveError"].is_null());
        outcomes.insert(std::to_string(purchases) + "/" + std::to_string(PurchasesInGrid(s)) + "/" +
                        std::to_string(blade));
    }
    EXPECT_GE(outcomes.size(), 4u) << "the kills fell at as many different moments";
}

/// What a state says of the player's progress: money, purchases, the mower's levels and the
/// parts in the slots ("money 123456, buys 4, levels 0 0 0 0 0, slots 0:DaoPian1 1:DaoPian1").
std::string Progress(const json& s) {
    std::string text = "money " + s["money"].dump() + ", buys " + s["buyTimes"].dump() + ", levels";
    for (const char* part : {"DaoPian", "ZhiJia", "LunTai", "TuiJinQi", "YinQing"})
        text += " " + s["levels"][part].dump();
    text += ", slots";
    for (size_t i = 0; i < s["slots"].size(); ++i)
        if (s["slots"][i]["partType"] != "None")
            text += " " + std::to_string(i) + ":" + s["slots"][i]["partType"].get<std::string>() +
                    s["slots"][i]["lv"].dump();
    return text;
}

// The last step of a session, killed at a random moment within it: a merge, a part dropped on
// the mower (it flies, lands, and its level is set), a reset of the progress. What the file
// keeps is the progress from before the step or from after it, never a part lost or doubled, a
// level without its part, or a reset half done.
TEST(SimStore, AKillAtAnyMomentOfAResetMergeOrDropAsTheLastStepLeavesTheProgressBeforeOrAfterIt) {
    const mf::test::TestFolder folder("store-kill-step");
    const fs::path base = folder.path() / "base.db";
    // Two blades to merge and a level-2 tyre to drop, as a saved game holds them.
    std::string grid = R"({"slots":[[1,1],[1,1],[3,2])";
    for (int i = 3; i < 15; ++i)
        grid += ",[0,-1]";
    grid += "]}";
    ASSERT_EQ(RunSim("--save " + base.string() +
                     " --set-int Money=123456 --set-int buyTimes=4 --set-text 'workshopGrid=" + grid +
                     "' --seconds 0")
                  .status,
              0);
    const std::string start = "money 123456, buys 4, levels 0 0 0 0 0, slots";
    struct Step {
        const char* name;
        std::string lines; ///< the step, up to its last effect
        std::string before, after;
    };
    const Step steps[] = {
        {"merge", "drag 0 1\n", start + " 0:DaoPian1 1:DaoPian1 2:LunTai2", start + " 1:DaoPian2 2:LunTai2"},
        // The part lands about half a second after the release; 0.2 s later its level is set.
        {"drop", "drag 2 lawn\nrun 0.8\n", start + " 0:DaoPian1 1:DaoPian1 2:LunTai2",
         "money 123456, buys 4, levels 0 0 2 0 0, slots 0:DaoPian1 1:DaoPian1"},
        {"reset", "settings-open\nreset-progress\n", start + " 0:DaoPian1 1:DaoPian1 2:LunTai2",
         "money 0, buys 1, levels 0 0 0 0 0, slots"},
    };
    std::mt19937 random(27);
    std::map<std::string, int> all;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        KilledStep killed;
        ASSERT_NO_FATAL_FAILURE(KillWithinStep(base, folder.path() / (std::string(step.name) + ".db"),
                                               step.lines, 20, random, killed));
        EXPECT_EQ(Progress(killed.done), step.after) << "the step, unkilled";
        std::map<std::string, int> kept;
        for (size_t round = 0; round < killed.kept.size(); ++round) {
            const json& s = killed.kept[round];
            const std::string progress = Progress(s);
            EXPECT_TRUE(progress == step.before || progress == step.after)
                << "round " << round << ": " << progress;
            EXPECT_TRUE(s["saveError"].is_null());
            const char* outcome = progress == step.before  ? "before"
                                  : progress == step.after ? "after"
                                                           : "neither";
            ++kept[outcome];
            ++all[outcome];
        }
        std::printf("%s, %lld us unkilled: kept before %d, after %d, neither %d\n", step.name, killed.micros,
                    kept["before"], kept["after"], kept["neither"]);
    }
    EXPECT_GT(all["before"], 0) << "some kills fell before their step was kept";
    EXPECT_GT(all["after"], 0) << "some after";
}

TEST(SimStore, AStoreThatCannotBeUsedLeavesTheRunPlayingWithTheNoticeAndStatusZero) {
    const mf::test::TestFolder folder("store-fail");
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "plain-file") << "x";
    std::string buying;
    for (int i = 0; i < 120; ++i)
        buying += "money 100000\nbuy\n";
    buying += "state\n";
    std::ofstream(dir / "buying.txt") << buying;
    struct Case {
        std::string name, prefix, file, reason;
    };
    const Case cases[] = {
        {"the path is a folder", "", (dir / "folder").string(),
         "the save path " + (dir / "folder").string() + " is a folder, not a file"},
        {"its folder cannot be made", "", (dir / "plain-file" / "settings.db").string(),
         "the save folder " + (dir / "plain-file").string() + " cannot be made (Not a directory)"},
        // The file may grow to 100 KiB, then every write fails as on a full disk.
        {"the disk fills up", "trap '' XFSZ; ulimit -f 100; ", (dir / "full.db").string(),
         "the disk reported an error while saving"},
        // The same without the shell's help: the limit's signal no longer ends the run.
        {"a file size limit", "ulimit -f 40; ", (dir / "limit.db").string(),
         "the disk reported an error while saving"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mf::test::ProgramResult r = mf::test::RunProgram(
            "bash -c \"" + c.prefix + "exec " +
            SimCommand("--save " + c.file + " --script " + (dir / "buying.txt").string()) + "\"");
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string notice = "Progress is not being saved: " + c.reason;
        EXPECT_NE(r.out.find("mowforge-sim: " + notice), std::string::npos) << r.out;
        const json s = LastState(r.out);
        EXPECT_EQ(s["saveError"], notice);
        EXPECT_EQ(s["buyTimes"], 16) << "play went on: the grid filled up";
    }
    // What the full disk kept is whole steps: every stored purchase has its part.
    const json kept = StoredState(dir / "full.db");
    EXPECT_GT(kept["buyTimes"].get<int>(), 1) << "some purchases were saved before the disk filled";
    EXPECT_LT(kept["buyTimes"].get<int>(), 16);
    EXPECT_EQ(PurchasesInGrid(kept), kept["buyTimes"].get<int>() - 1);
}

TEST(SimStore, AStoredFileWithValuesThatCannotBeRightStartsMendedAndSaysSoInTheFirstState) {
    const mf::test::TestFolder folder("store-mend");
    const fs::path& dir = folder.path();
    const fs::path file = dir / "settings.db";
    {
        auto store = eng::SqliteSettingsStore::Open(file.string());
        store->SetInt("daopian", 9);
        store->SetText("lunzi", "abc");
        store->SetInt("buyTimes", -3);
        store->SetText("workshopGrid", "{\"slots\":[[7,1]]}");
    }
    const Result r = RunSim("--save " + file.string() + " --script -", "state\nrun 4\nstate\n");
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const json a = json::parse(first), b = json::parse(second);
    EXPECT_EQ(a["log"],
              (json{"warning: settings: \"daopian\" held 9 (it is outside 0 to 4), using 4",
                    "warning: settings: \"lunzi\" held the text \"abc\" (it is not an integer; kept as "
                    "\"lunzi:unreadable\"), using 0",
                    "error: settings: the saved workshop grid cannot be read; it is kept as "
                    "\"workshopGrid:unreadable\" and the workshop starts empty",
                    "warning: settings: \"buyTimes\" held -3 (it is outside 1 to 2147483647), using 1"}));
    EXPECT_EQ(a["levels"]["DaoPian"], 4);
    EXPECT_EQ(a["priceText"], "<sprite name=\"SetIcon\">23$");
    EXPECT_GT(b["money"].get<int>(), 0) << "the mower drives and earns";
    const auto store = eng::SqliteSettingsStore::Open(file.string());
    EXPECT_EQ(store->GetText("lunzi:unreadable"), "abc");
    EXPECT_EQ(store->GetText("workshopGrid:unreadable"), "{\"slots\":[[7,1]]}");
    EXPECT_EQ(store->GetInt("daopian"), 4);
}

TEST(SimStore, ASecondCopyOnTheSameFileStopsWithStatusThreeAndLeavesTheFirstUnharmed) {
    const mf::test::TestFolder folder("store-copies");
    const fs::path& dir = folder.path();
    const fs::path file = dir / "settings.db";
    const fs::path out = dir / "first.txt";
    FILE* first = ::popen(
        (SimCommand("--save " + file.string() + " --script -") + " > " + out.string() + " 2>&1").c_str(),
        "w");
    ASSERT_NE(first, nullptr);
    // The first copy holds its store once it has answered a state line. (Polling the lock with a
    // try of our own could, for a moment, hold it ourselves and turn the first copy away.)
    std::fputs("state\n", first);
    std::fflush(first);
    ASSERT_TRUE(mf::test::HasLineWithin(out, std::chrono::seconds(60))) << "the first copy did not start";

    const Result second = RunSim("--save " + file.string() + " --script -", "money 1\nstate\n");
    EXPECT_EQ(second.status, 3) << second.out;
    EXPECT_NE(second.out.find(file.string() + " is in use by another copy of mowforge"), std::string::npos)
        << second.out;
    EXPECT_EQ(second.out.find('{'), std::string::npos) << "the second copy played nothing";

    std::fputs("money 4321\nstate\nquit\n", first);
    EXPECT_EQ(WEXITSTATUS(::pclose(first)), 0);
    std::ifstream in(out);
    const std::string firstOut((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LastState(firstOut)["money"], 4321) << firstOut;
    EXPECT_EQ(StoredState(file)["money"], 4321) << "the first copy's progress is kept";
}

/// The command prefix that runs a program as an account without the test's rights: `nobody`
/// when the tests run as root (who may write anywhere), nothing otherwise.
std::string AsAnotherUser() {
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups -- " : "";
}

using mf::test::Bytes;
using mf::test::Folder;

/// Runs `sql` on the SQLite file at `path`, as a hand or another program would.
void RawSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

/// The state lines of a run's output.
std::vector<json> States(const std::string& out) {
    std::vector<json> states;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line.front() == '{') states.push_back(json::parse(line));
    return states;
}

TEST(SimStore, ACopyThatCannotTakeTheLockPlaysInMemoryFromTheStoreAndNeverWritesIt) {
    const mf::test::TestFolder folder("store-unlockable");
    struct Case {
        std::string name;
        std::function<void(const fs::path& dir)> make;
        std::string user, reason;
    };
    const Case cases[] = {
        {"its lock file is a folder", [](const fs::path& dir) { fs::create_directory(dir / "s.db.lock"); },
         "", "the save file cannot be locked against a second copy ("},
        // The store is readable, its folder is not writable: no lock file can be made there.
        {"its folder cannot be written", [](const fs::path& dir) { fs::permissions(dir, fs::perms(0555)); },
         AsAnotherUser(), "the save file cannot be locked against a second copy ("},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = folder.path() / std::to_string(++n);
        fs::create_directories(dir);
        const fs::path file = dir / "s.db";
        const Result made =
            RunSim("--save " + file.string() + " --script -", "money 477\nfill-all 2\nstate\n");
        ASSERT_EQ(made.status, 0) << made.out;
        fs::remove(dir / "s.db.lock");
        c.make(dir);
        const auto before = Folder(dir);
        const mf::test::ProgramResult r = mf::test::RunProgram(
            c.user + SimCommand("--save " + file.string() + " --script -"), "state\nmoney 5\nbuy\nstate\n");
        fs::permissions(dir, fs::perms(0755));
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("mowforge-sim: Progress is not being saved: " + c.reason), std::string::npos)
            << r.out;
        const std::vector<json> states = States(r.out);
        ASSERT_EQ(states.size(), 2u) << r.out;
        EXPECT_EQ(states[0]["money"], 477) << "played from what the store holds";
        EXPECT_EQ(states[0]["slots"], LastState(made.out)["slots"]) << "the whole grid of parts";
        EXPECT_EQ(states[1]["money"], 5) << "and on in memory";
        EXPECT_TRUE(Folder(dir) == before) << "nothing was written beside the store, nor in it";
    }
}

TEST(SimStore, EveryNameOfAStoreInUseIsTurnedAwayWithStatusThree) {
    const mf::test::TestFolder folder("store-names");
    const fs::path& dir = folder.path();
    const fs::path file = dir / "s.db";
    fs::create_symlink("s.db", dir / "alias.db");
    fs::create_directories(dir / "sub");
    fs::create_symlink("../alias.db", dir / "sub" / "chain.db");
    const fs::path out = dir / "first.txt";
    FILE* first = ::popen(
        (SimCommand("--save " + file.string() + " --script -") + " > " + out.string() + " 2>&1").c_str(),
        "w");
    ASSERT_NE(first, nullptr);
    std::fputs("money 4321\nstate\n", first);
    std::fflush(first);
    ASSERT_TRUE(mf::test::HasLineWithin(out, std::chrono::seconds(60))) << "the first copy did not start";
    struct Case {
        std::string name, user;
        fs::path path;
    };
    std::vector<Case> cases = {{"a link to it", "", dir / "alias.db"},
                               {"a link to the link", "", dir / "sub/chain.db"}};
    // The lock file is the running copy's account's; another account may not write it, and is
    // still kept out by it.
    if (::geteuid() == 0) cases.push_back({"the store of another account", AsAnotherUser(), file});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mf::test::ProgramResult second = mf::test::RunProgram(
            c.user + SimCommand("--save " + c.path.string() + " --script -"), "money 1\nstate\n");
        EXPECT_EQ(second.status, 3) << second.out;
        EXPECT_NE(second.out.find(c.path.string() + " is in use by another copy of mowforge"),
                  std::string::npos)
            << second.out;
        EXPECT_EQ(second.out.find('{'), std::string::npos) << "the second copy played nothing";
    }
    std::fputs("quit\n", first);
    EXPECT_EQ(WEXITSTATUS(::pclose(first)), 0);
    EXPECT_EQ(StoredState(file)["money"], 4321) << "the first copy's progress is kept";
    EXPECT_FALSE(fs::exists(dir / "alias.db.lock"));
}

TEST(SimStore, ACopyTurnedAwayOpensNoLogAndTheLogOfARunningCopyHasEveryLineWhenItIsKilled) {
    const mf::test::TestFolder folder("store-log");
    const fs::path& dir = folder.path();
    const fs::path file = dir / "s.db";
    const fs::path log = dir / "run.log";
    {
        auto store = eng::SqliteSettingsStore::Open(file.string());
        store->SetInt("daopian", 9); // a mend at the start: a warning line in the log
    }
    ::signal(SIGPIPE, SIG_IGN);
    PipedSim first("--save " + file.string() + " --log " + log.string() + " --script -");
    ASSERT_GT(first.pid, 0);
    first.Send("state\n");
    ASSERT_FALSE(first.Line().empty()) << "the first copy did not start";
    const std::string store = Bytes(file), lines = Bytes(log);
    ASSERT_NE(lines.find("warning: settings: \"daopian\" held 9"), std::string::npos)
        << "each line is in the file as soon as it is written: " << lines;
    for (const fs::path& target : {file, log}) {
        SCOPED_TRACE(target.string());
        const Result second =
            RunSim("--save " + file.string() + " --log " + target.string() + " --script -", "state\n");
        EXPECT_EQ(second.status, 3) << second.out;
        EXPECT_TRUE(Bytes(file) == store) << "the store is as the running copy left it";
        EXPECT_EQ(Bytes(log), lines) << "the running copy's log is as it was";
    }
    EXPECT_TRUE(first.Kill());
    EXPECT_EQ(Bytes(log), lines) << "a killed run keeps its log";
}

TEST(SimStore, AStoreOfAnotherLayoutIsSetAsideWholeAndAFreshOneKeepsEveryWrite) {
    const mf::test::TestFolder folder("store-layout");
    const fs::path& dir = folder.path();
    const fs::path file = dir / "s.db";
    RawSql(
        file,
        "CREATE TABLE settings (key TEXT, value); INSERT INTO settings VALUES ('Money', 477), ('Money', 9)");
    const std::string original = Bytes(file);
    const Result r = RunSim("--save " + file.string() + " --script -", "money 5\nmoney 6\nstate\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("mowforge-sim: warning: settings store " + file.string() +
                         " is unusable and was moved to " + file.string() + ".corrupt-"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("its settings table has another layout"), std::string::npos) << r.out;
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("s.db.corrupt-", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(Bytes(aside[0]) == original) << "kept byte for byte";
    EXPECT_EQ(StoredState(file)["money"], 6) << "the last write is the one kept";
}

TEST(SimStore, ValuesBeyondTheirKindAreMendedWithAWarningAndKeptAsideAndASecondBadOneBesideTheFirst) {
    const mf::test::TestFolder folder("store-beyond");
    const fs::path& dir = folder.path();
    const fs::path file = dir / "s.db";
    std::string grid = "{\"slots\":[";
    for (int i = 0; i < 20; ++i)
        grid += std::string(i ? "," : "") + (i >= 15 || i == 0 ? "[1,3]" : "[0,-1]");
    grid += "]}";
    eng::SqliteSettingsStore::Open(file.string())->SetText("workshopGrid", grid);
    RawSql(file,
           "INSERT INTO settings VALUES ('Money', 3000000000), ('daopian', 1e300), ('lunzi', -3000000000),"
           " ('Sound', 'off'), ('hintTap', 7), ('hintBuy', -2), ('Haptic', 2.5)");
    const Result r = RunSim("--save " + file.string() + " --script -", "state\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const json s = LastState(r.out);
    std::set<std::string> log(s["log"].begin(), s["log"].end());
    for (
        const std::string expected : {
            R"(warning: settings: "Money" held 3000000000 (it is beyond the 32-bit integers; kept as "Money:unreadable"), using 2147483647)",
            R"(warning: settings: "daopian" held 1.0e+300 (it is not an integer; kept as "daopian:unreadable"), using 0)",
            R"(warning: settings: "lunzi" held -3000000000 (it is beyond the 32-bit integers; kept as "lunzi:unreadable"), using 0)",
            R"(warning: settings: "Sound" held the text "off" (it is not an integer; kept as "Sound:unreadable"), using 1)",
            R"(warning: settings: "hintTap" held 7 (it is outside 0 to 1), using 1)",
            R"(warning: settings: "hintBuy" held -2 (it is outside 0 to 1), using 0)",
            R"(warning: settings: "Haptic" held the float 2.5 (it is not an integer; kept as "Haptic:unreadable"), using 0)",
            R"(warning: settings: the saved workshop grid has 20 slots and the workshop 15 (kept as "workshopGrid:unreadable"), using the first 15; 5 part(s) beyond them are not in the workshop)",
        })
        EXPECT_EQ(log.count(expected), 1u) << expected << "\n" << s["log"].dump(1);
    EXPECT_EQ(s["log"].size(), 8u) << s["log"].dump(1);
    EXPECT_EQ(s["money"], 2147483647);
    EXPECT_EQ(s["slots"][0]["lv"], 3);
    {
        const auto store = eng::SqliteSettingsStore::Open(file.string());
        EXPECT_EQ(store->GetText("Money:unreadable"), "3000000000");
        EXPECT_EQ(store->GetText("daopian:unreadable"), "1.0e+300");
        EXPECT_EQ(store->GetText("lunzi:unreadable"), "-3000000000");
        EXPECT_EQ(store->GetText("Sound:unreadable"), "off");
        EXPECT_EQ(store->GetText("Haptic:unreadable"), "2.5");
        EXPECT_EQ(store->GetText("workshopGrid:unreadable"), grid);
        EXPECT_EQ(store->GetInt("Sound"), 1);
        EXPECT_EQ(store->GetInt("hintTap"), 1);
        EXPECT_EQ(WorkshopSlots(*store->GetText("workshopGrid")), 15u);
    }
    // Mended once: the next start has nothing to say; a second bad value goes beside the first.
    RawSql(file, "UPDATE settings SET value = 4000000000 WHERE key = 'Money'");
    const json again = StoredState(file);
    EXPECT_EQ(
        again["log"],
        (json{
            R"(warning: settings: "Money" held 4000000000 (it is beyond the 32-bit integers; kept as "Money:unreadable:2"), using 2147483647)"}));
    const auto store = eng::SqliteSettingsStore::Open(file.string());
    EXPECT_EQ(store->GetText("Money:unreadable"), "3000000000");
    EXPECT_EQ(store->GetText("Money:unreadable:2"), "4000000000");
}

TEST(SimStore, AStoreThatIsNoFileOrCannotTakeTheOverridesPlaysInMemoryWithStatusZero) {
    const mf::test::TestFolder folder("store-readonly");
    const fs::path& dir = folder.path();
    const fs::path file = dir / "s.db";
    ASSERT_EQ(RunSim("--save " + file.string() + " --set-int Money=477 --seconds 0").status, 0);
    fs::permissions(file, fs::perms(0444));
    fs::permissions(dir, fs::perms(0777)); // its lock file may be made, the store not written
    const std::string stored = Bytes(file);
    const bool leftByOthers = fs::exists("/dev/zero.lock"); // an older build made it
    struct Case {
        std::string name, command, notice;
        int money;
    };
    const Case cases[] = {
        {"--set-int on a read-only store",
         AsAnotherUser() + SimCommand("--save " + file.string() + " --set-int Money=5 --seconds 1"),
         "Progress is not being saved: the save file cannot be written (it or its folder is read-only)", 5},
        {"a device", SimCommand("--save /dev/zero --seconds 0"),
         "Progress is not being saved: the save path /dev/zero is not a file (a device, a pipe or a socket)",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mf::test::ProgramResult r = mf::test::RunProgram(c.command);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("mowforge-sim: " + c.notice), std::string::npos) << r.out;
        EXPECT_EQ(LastState(r.out)["money"], c.money) << r.out;
    }
    EXPECT_TRUE(Bytes(file) == stored) << "the read-only store is as it was";
    if (!leftByOthers) {
        EXPECT_FALSE(fs::exists("/dev/zero.lock"));
    }
    fs::permissions(dir, fs::perms(0755));
}

TEST(SimStore, TheSaveNoticeIsSaidWhenItComesUpNotWhenTheRunEnds) {
    const mf::test::TestFolder folder("store-notice");
    const fs::path& dir = folder.path();
    std::string buying;
    for (int i = 0; i < 120; ++i)
        buying += "money 100000\nbuy\n";
    // The file may grow to 100 KiB, then every write fails as on a full disk.
    const mf::test::ProgramResult r =
        mf::test::RunProgram("bash -c \"trap '' XFSZ; ulimit -f 100; exec " +
                                 SimCommand("--save " + (dir / "s.db").string() + " --script -") + "\"",
                             buying + "state\n");
    EXPECT_EQ(r.status, 0) << r.out;
    const size_t notice = r.out.find("mowforge-sim: Progress is not being saved");
    ASSERT_NE(notice, std::string::npos) << r.out;
    EXPECT_LT(notice, r.out.find('{')) << "said before the state line after it: " << r.out;
}

} // namespace
