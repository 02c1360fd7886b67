// The determinism check's scripted hour: the run it plays is pinned by its hash (the browser test
// checks that the browser build plays the same one), two plays of it are the same to the byte, and
// it plays the game (buys, merges, upgrades), so the hash stands for a real run.
#include "apps/common/ScriptedHour.h"

#include "tests/common/SourceTree.h"
#include "tests/common/TextLines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The hash of the scripted hour. A change to the game that alters a run alters it: if the change
// meant to, put the value the failing test prints here. The browser test does not read it: it
// compares the browser's hash with a native play of the hour.
constexpr const char* kScriptedHourHash = "48a62e73f953db1f";

using mf::test::Lines;

TEST(ScriptedHour, PlaysThePinnedRun) {
    const game::ScriptedHourRun run = game::PlayScriptedHour(mf::test::SourceAssetsDir());
    EXPECT_EQ(run.hash, kScriptedHourHash)
        << "The scripted hour plays another run now: its hash is " << run.hash
        << ". If a change to the game meant that, put \"" << run.hash << "\" in kScriptedHourHash in "
        << __FILE__
        << " (build/release/apps/hour/mowforge-hour --assets assets prints it; --text shows the lines).";
}

TEST(ScriptedHour, TwoPlaysAreTheSameToTheByteAndPlayTheGame) {
    const game::ScriptedHourRun first = game::PlayScriptedHour(mf::test::SourceAssetsDir(), 20);
    const game::ScriptedHourRun second = game::PlayScriptedHour(mf::test::SourceAssetsDir(), 20);
    EXPECT_EQ(first.text, second.text);
    EXPECT_EQ(first.hash, game::Fnv1aHex(first.text));

    const std::vector<std::string> lines = Lines(first.text);
    ASSERT_EQ(lines.size(), 21u) << "one state line a minute and the store";
    const nlohmann::json last = nlohmann::json::parse(lines[19]);
    EXPECT_EQ(last.at("frame"), 20 * 60 * 60);
    EXPECT_GT(last.at("buyTimes").get<int>(), 10);
    int levels = 0;
    for (const auto& [type, lv] : last.at("levels").items())
        levels += lv.get<int>();
    EXPECT_GT(levels, 2) << "parts went onto the mower";
    const nlohmann::json store = nlohmann::json::parse(lines[20]);
    EXPECT_EQ(store.at("hintMerge"), 1) << "two parts merged";
    EXPECT_EQ(store.at("Money"), last.at("money"));
}

TEST(ScriptedHour, HashIsFnv1aOfTheText) {
    EXPECT_EQ(game::Fnv1aHex(""), "cbf29ce484222325");
    EXPECT_EQ(game::Fnv1aHex("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(game::Fnv1aHex("foobar"), "85944171f73967e8");
}

} // namespace
