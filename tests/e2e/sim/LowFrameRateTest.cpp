// Slow frames: a phone that stalls or a debugger pause hands the game a long step. The field
// reset must still win over everything else the reset frame found, and the mower must keep to
// its lanes pass after pass.
#include "game/run/GameManager.h"
#include "game/run/PlayerCtr.h"
#include "tests/e2e/sim/SimWorld.h"

#include <cmath>
#include <string>
#include <vector>

namespace sim::test {
namespace {

using nlohmann::json;

struct SlowCase {
    float fps;
    std::optional<eng::Vec2> lawn;
    std::string name;
    int minResets; // laps an hour finishes at least (a quarter of a million square units take longer)
};

class LowFrameRate : public SimWorld, public ::testing::WithParamInterface<SlowCase> {
protected:
    void SetUp() override { Start({}, GetParam().lawn, GetParam().fps); }
};

// Every lawn at every slow rate. Wide lawns have long turn markers: the checkpoint must meet
// them at every step length.
std::vector<SlowCase> SlowCases() {
    struct Lawn {
        std::optional<eng::Vec2> area;
        const char* name;
        int minResets;
    };
    const Lawn lawns[] = {{std::nullopt, "", 3},
                          {eng::Vec2(4.0f, 4.0f), "Small", 3},
                          {eng::Vec2(20.0f, 20.0f), "Lawn20x20", 3},
                          {eng::Vec2(60.0f, 20.0f), "Lawn60x20", 3},
                          {eng::Vec2(250.0f, 250.0f), "Lawn250x250", 0}};
    std::vector<SlowCase> cases;
    for (const Lawn& lawn : lawns)
        for (const int fps : {1, 2, 5, 10})
            cases.push_back({static_cast<float>(fps), lawn.area, "Fps" + std::to_string(fps) + lawn.name,
                             lawn.minResets});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, LowFrameRate, ::testing::ValuesIn(SlowCases()),
                         [](const auto& info) { return info.param.name; });

TEST_P(LowFrameRate, AnHourOfPassesEachStartsOnAStandingFieldAndKeepsToTheLawn) {
    auto* gm = game::GameManager::Instance();
    auto* player = game::PlayerCtr::Instance();
    ASSERT_TRUE(gm && player);
    const json lawn = State()["lawn"];
    const float x0 = lawn["x"].get<float>(), z0 = lawn["z"].get<float>();
    const float areaX = lawn["areaX"].get<float>(), areaZ = lawn["areaZ"].get<float>();
    int resets = 0;
    gm->reloadGameEvent.Add([&] { ++resets; }, this);

    const auto frames = static_cast<long long>(3600.0f * GetParam().fps);
    int seenResets = 0, turns = 0;
    bool turning = player->stopMove;
    float laneX = player->transform().position().x;
    std::vector<int> cutAfterReset;
    for (long long f = 0; f < frames; ++f) {
        sim->session().Frame();
        const eng::Vec3 p = player->transform().position();
        // Within a few units of the field on every side: a mower that turned the wrong way
        // drives off and never comes back.
        ASSERT_GT(p.z, z0 - 8.0f) << "frame " << f;
        ASSERT_LT(p.z, z0 + areaZ + 8.0f) << "frame " << f;
        ASSERT_GT(p.x, x0 - 2.0f) << "frame " << f;
        ASSERT_LT(p.x, x0 + areaX + 4.0f) << "frame " << f;
        turns += player->stopMove && !turning ? 1 : 0;
        turning = player->stopMove;
        if (resets != seenResets) {
            seenResets = resets;
            cutAfterReset.push_back(State()["tuftsCut"].get<int>());
            laneX = p.x;
            continue;
        }
        // Between turns the mower drives straight along its lane; lanes move along +x only.
        if (!player->stopMove) {
            ASSERT_GE(p.x, laneX - 1e-3f) << "frame " << f << ": the mower went back a lane";
            laneX = p.x;
        }
    }
    gm->reloadGameEvent.RemoveAll(this);
    EXPECT_GE(resets, GetParam().minResets) << "the field is finished pass after pass";
    // A lane with its turn takes less than twice the time to drive the lawn's length and the
    // markers' margin: the mower turned at every marker it came to (had it missed one, it would
    // have driven off, and the bounds above would have stopped the test).
    const float lane = areaZ + 4.0f;
    EXPECT_GE(turns, static_cast<int>(0.5f * 3600.0f * player->speed / lane)) << "turns in an hour";
    for (size_t i = 0; i < cutAfterReset.size(); ++i)
        EXPECT_EQ(cutAfterReset[i], 0) << "pass " << i + 1 << " starts with cut tufts";
}

} // namespace
} // namespace sim::test
