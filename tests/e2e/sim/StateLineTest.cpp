// The state line: reading it changes nothing of the run (the field resets are counted whether or
// not a state was read), and a scene that lacks a piece is written all the same, with null where
// the piece's values would be.
#include "game/run/GrassManager.h"
#include "tests/e2e/sim/SimWorld.h"

#include <functional>
#include <gtest/gtest.h>

namespace sim::test {
namespace {

using nlohmann::json;

class SimStateLine : public SimWorld {};

TEST_F(SimStateLine, AFieldWithFewerThanTwoTurnMarkersHasNoLaneOffsetAndTheRestIsThere) {
    struct Case {
        const char* what;
        std::function<void(game::GrassManager&)> take;
    };
    const Case cases[] = {
        {"one marker", [](game::GrassManager& g) { g.triggerCtrs.resize(1); }},
        {"no marker", [](game::GrassManager& g) { g.triggerCtrs.clear(); }},
        {"a marker gone", [](game::GrassManager& g) { g.triggerCtrs[1] = eng::Ref<game::TurnTriggerCtr>(); }},
    };
    for (const Case& c : cases) {
        Start();
        EXPECT_GT(State()["offsetWidth"].get<double>(), 0.0) << c.what << ": the whole field has one";
        c.take(*game::GrassManager::Instance());
        json s;
        ASSERT_NO_THROW(s = State()) << c.what;
        EXPECT_TRUE(s["offsetWidth"].is_null()) << c.what;
        EXPECT_EQ(s["tufts"], 3200) << c.what;
        EXPECT_TRUE(s["weaponWidth"].is_number()) << c.what;
    }
}

TEST_F(SimStateLine, ReadingTheStateChangesNothingAndResetsAreCountedAfterAProgressReset) {
    const auto play = [&](bool readBetween) {
        Start();
        Do("settings-open\nreset-progress");
        if (readBetween) State();
        Do("run 300");
        json s = State();
        s.erase("log"); // the lines since the last state: what a read in between took part of
        return s;
    };
    const json unread = play(false), read = play(true);
    EXPECT_GT(unread["resets"].get<int>(), 0) << "the new game's field resets count";
    EXPECT_EQ(unread, read);
}

} // namespace
} // namespace sim::test
