// The simulator on a store file as a player's copy of the game would be: killed at any moment of
// a buying session, on a disk that fills up, on a path it cannot use, and with a second copy
// started on the same file.
#include "engine/settings/SqliteSettingsStore.h"
#include "tests/common/TestFolder.h"
#include "tests/e2e/sim/RunSim.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using sim::test::Result;
using sim::test::RunSim;

std::string SimCommand(const std::string& args) {
    const char* src = std::getenv("MOWFORGE_SOURCE_DIR");
    return (mf::test::BuildDir() / "apps/sim/mowforge-sim").string() + " --assets " + (src ? src : ".") +
           "/assets " + args;
}

/// The last line of `out` that is a JSON object (the state line).
json LastState(const std::string& out) {
    json last;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line.front() == '{') last = json::parse(line);
    return last;
}

json StoredState(const fs::path& file) {
    const Result r = RunSim("--save " + file.string() + " --script -", "state\n");
    EXPECT_EQ(r.status, 0) << r.out;
    return LastState(r.out);
}

/// Parts in the grid counted in level-1 purchases (a merge turns two of level n into one of n + 1).
long long PurchasesInGrid(const json& state) {
    long long n = 0;
    for (const json& slot : state["slots"])
        if (slot["partType"] != "None") n += 1LL << (slot["lv"].get<int>() - 1);
    return n;
}

/// What purchases 1 to `count` cost, as the buy button charges them.
long long PricesUpTo(int count) {
    long long sum = 0;
    for (int i = 1; i <= count; ++i)
        sum += std::llrint(static_cast<double>(static_cast<float>(i) * 11.5f * static_cast<float>(i + 1)));
    return sum;
}

/// A simulator reading its script from a pipe, so a test decides when each line arrives.
struct PipedSim {
    pid_t pid = -1;
    FILE* in = nullptr;  ///< its standard input
    FILE* out = nullptr; ///< its standard output

    explicit PipedSim(const std::string& args) {
        int toSim[2], fromSim[2];
        if (::pipe(toSim) != 0 || ::pipe(fromSim) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(toSim[0], 0);
            ::dup2(fromSim[1], 1);
            ::close(toSim[1]);
            ::close(fromSim[0]);
            const std::string command = "exec " + SimCommand(args) + " 2>/dev/null";
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toSim[0]);
        ::close(fromSim[1]);
        in = ::fdopen(toSim[1], "w");
        out = ::fdopen(fromSim[0], "r");
    }
    void Send(const std::string& lines) {
        std::fputs(lines.c_str(), in);
        std::fflush(in);
    }
    /// The next line it prints.
    std::string Line() {
        char buf[1 << 16];
        return std::fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
    }
    /// Kills it at once, as the system reclaiming a phone's app does; true when it was still running.
    bool Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::fclose(in);
        std::fclose(out);
        return WIFSIGNALED(status);
    }
};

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

} // namespace
