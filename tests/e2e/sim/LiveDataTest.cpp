// The designer's files read again while the game runs, through the same LiveData the desktop's
// designer view polls each frame, on a copy of the assets: a tuning value applies in place, a
// scene or template value starts the scene again on the same store, and a file that does not
// load keeps the running data and says why, on screen (the returned line) and in the log.
#include "apps/common/LiveData.h"

#include "engine/core/Log.h"
#include "engine/path/SmoothPath.h"
#include "game/data/GameConfig.h"
#include "game/run/DoolTrackPathCtr.h"
#include "game/run/GrassManager.h"
#include "tests/e2e/sim/AssetsCopyGame.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using eng::JsonPath;
using game::GameConfig;
using fs_path = std::filesystem::path;

// Shares its name with the class under test, so that one is written game::LiveData throughout. A
// test calls StartLive first, edits a file of the assets copy, then calls Poll by hand where the
// desktop view would do so each frame.
class LiveData : public sim::test::AssetsCopyGame {
protected:
    // Null until StartLive, because it is built on a session that has already started.
    std::unique_ptr<game::LiveData> live;
    fs_path turnPath = assets / "templates" / "TurnPath.json";

    // The first Poll has to come back empty, so that a line returned later can only stem from the
    // test's own edit.
    void StartLive() {
        Start();
        live = std::make_unique<game::LiveData>(sim->session());
        EXPECT_EQ(live->Poll(), "") << "nothing changed yet";
    }
    nlohmann::json State() { return nlohmann::json::parse(Do("state")); }
    // Looks the component up on every call, so after a restart it reads the scene now running and
    // not an object of the old one.
    float LaneSpacing() {
        return sim->session().runtime().scene().FindObjectOfType<game::DoolTrackPathCtr>()->weaponWidth;
    }
    // Reads the loader's template rather than an object in the scene; at(5) throws if the path has
    // fewer than six waypoints.
    float TurnPathBulge() {
        const auto* path =
            sim->session().engine().loader().Template("TurnPath").GetComponent<eng::SmoothPath>();
        return path->waypoints.at(5).position.z;
    }
};

const JsonPath kEarnAtLevel0{std::string("earnConfig"), std::string("data"), std::size_t{0}};

TEST_F(LiveData, ATuningValueAppliesInPlaceAndASceneValueStartsTheSceneAgainOnTheSameStore) {
    StartLive();
    Do("money 777");
    const GameConfig* first = GameConfig::FindLoaded();
    // If the file already held 1000, the checks below would pass without anything being read
    // again.
    ASSERT_NE(first->earnConfig.data.at(0), 1000);

    Edit(config, kEarnAtLevel0, "1000");
    EXPECT_EQ(live->Poll(), "live data: GameConfig.json read again; tuning values apply from their next use");
    EXPECT_EQ(live->Poll(), "") << "a change is read once";
    // Asked for afresh instead of through `first`, so the check holds whether the reload fills the
    // same object or puts another in its place.
    EXPECT_EQ(GameConfig::FindLoaded()->earnConfig.data.at(0), 1000);
    EXPECT_EQ(sim->session().restarts(), 0) << "the run goes on";
    Do("run 8");
    const long long earned = State()["money"].get<long long>() - 777;
    // Needed beside the remainder check, which earnings of 0 would also pass. Two payments take
    // the money from 777 to 2777, so earned is 2000 and the remainder 0; a payment of, say, 15
    // among them would leave 15.
    EXPECT_GE(earned, 1000) << "the level-0 blade pays the new amount";
    EXPECT_EQ(earned % 1000, 0) << "and only that";

    // 2.0 and 2.5 are exact as floats, so plain equality is enough here.
    EXPECT_EQ(LaneSpacing(), 2.0f);
    Edit(scene, LanePathField({std::string("weaponWidth")}), "2.5");
    EXPECT_EQ(live->Poll(),
              "live data: scenes/Main.json read again; the scene started again on the same store");
    EXPECT_EQ(sim->session().restarts(), 1);
    EXPECT_EQ(LaneSpacing(), 2.5f);
    EXPECT_EQ(State()["money"].get<long long>(), 777 + earned) << "the store is the same";
    EXPECT_EQ(GameConfig::FindLoaded()->earnConfig.data.at(0), 1000) << "and the configuration the file's";
    EXPECT_EQ(live->Poll(), "");
}

TEST_F(LiveData, TheMowersTurnPathShowsAtOnce) {
    StartLive();
    ASSERT_NE(TurnPathBulge(), 1.4f);
    // Index 2 of the position is its z, the value TurnPathBulge reads.
    Edit(turnPath,
         {std::string("components"), std::size_t{0}, std::string("fields"), std::string("waypoints"),
          std::size_t{5}, std::string("position"), std::size_t{2}},
         "1.4");
    EXPECT_EQ(live->Poll(),
              "live data: templates/TurnPath.json read again; the scene started again on the same store");
    EXPECT_EQ(TurnPathBulge(), 1.4f);
    // No expectation follows: the run only has to get through without an error.
    Do("run 20"); // the mower turns on it
}

// One way to spoil a file. `name` becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct Broken {
    const char* name;
    const char* file; ///< below the assets folder
    JsonPath path;    ///< the value replaced; empty: the whole file
    const char* value;
    const char* says; ///< in the line and the log
};

class LiveDataBroken : public LiveData, public ::testing::WithParamInterface<Broken> {};

TEST_P(LiveDataBroken, KeepsTheRunningDataAndSaysWhy) {
    const Broken& b = GetParam();
    StartLive();
    // Both the address and a value are kept: the checks after the failed Poll then notice a
    // replaced configuration as well as one altered in place.
    const GameConfig* running = GameConfig::FindLoaded();
    const int earn = running->earnConfig.data.at(0);
    const fs_path file = assets / b.file;
    // Cut-off JSON can only be written as a whole file; Edit swaps one value and leaves the rest
    // of the file well formed.
    if (b.path.empty()) {
        sim::test::WriteFile(file, b.value);
    } else {
        Edit(file, b.path, b.value);
    }
    // Starts after the edit and right before Poll, so the count of one line below covers the poll
    // alone and not the start of the game.
    eng::LogCapture log;
    const std::string line = live->Poll();
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(line.rfind("live data: not loaded (running data kept): ", 0), 0u) << line;
    EXPECT_NE(line.find(std::string(b.file) + ": "), std::string::npos) << "names the file: " << line;
    EXPECT_EQ(line.find(assets.string()), std::string::npos) << "within the assets folder: " << line;
    EXPECT_NE(line.find(b.says), std::string::npos) << line;
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find((assets / b.file).string() + ": "), std::string::npos)
        << "the log names the whole path: " << log.Lines()[0].text;

    EXPECT_EQ(GameConfig::FindLoaded(), running);
    EXPECT_EQ(running->earnConfig.data.at(0), earn);
    EXPECT_EQ(sim->session().restarts(), 0);
    EXPECT_EQ(LaneSpacing(), 2.0f);
    EXPECT_EQ(live->Poll(), "") << "tried again once saved again, not every frame";
    Do("run 5");
    EXPECT_NE(game::GrassManager::Instance(), nullptr) << "the game plays on";
}

// Covers the configuration, the scene and a template, each with malformed JSON; the other two
// cases stay valid JSON but hold a list of the wrong length or a number in the material field.
INSTANTIATE_TEST_SUITE_P(
    Files, LiveDataBroken,
    ::testing::Values(Broken{"ConfigNotJson", "GameConfig.json", {}, "{\"earnConfig\": ", "malformed JSON"},
                      Broken{"ConfigShortList",
                             "GameConfig.json",
                             {std::string("earnConfig"), std::string("data")},
                             "[1, 2]",
                             "earnConfig.data"},
                      Broken{"SceneNotJson", "scenes/Main.json", {}, "{\"objects\": [", "malformed JSON"},
                      Broken{"SceneValueOfTheWrongKind",
                             "scenes/Main.json",
                             {std::string("objects"), std::size_t{0}, std::string("components"),
                              std::size_t{0}, std::string("fields"), std::string("material")},
                             "42",
                             "material"},
                      Broken{"TemplateNotJson", "templates/TurnPath.json", {}, "[", "malformed JSON"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

TEST_F(LiveData, AFileMadeGoodAgainIsReadAgain) {
    StartLive();
    // Taken before the file is spoilt, since the repair below is made from this text. It also
    // changes the value to 1000, so the last check can tell the repaired file from the data that
    // was kept running.
    const std::string good = mf::test::Bytes(config);
    sim::test::WriteFile(config, "{");
    EXPECT_NE(live->Poll().find("malformed JSON"), std::string::npos);
    sim::test::WriteFile(config, eng::ReplaceJsonValue(good, kEarnAtLevel0, "1000"));
    EXPECT_EQ(live->Poll(), "live data: GameConfig.json read again; tuning values apply from their next use");
    EXPECT_EQ(GameConfig::FindLoaded()->earnConfig.data.at(0), 1000);
}

} // namespace
