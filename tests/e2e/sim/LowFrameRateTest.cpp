// Slow frames: a phone that stalls or a debugger pause hands the game a long step. The field
// reset must still win over everything else the reset frame found, and the mower must keep to
// its lanes pass after pass.
#include "game/run/GameManager.h"
#include "game/run/PlayerCtr.h"
#include "tests/e2e/sim/SimWorld.h"

#include <cmath>
#include <vector>

namespace sim::test {
namespace {

using nlohmann::json;

struct SlowCase {
    float fps;
    std::optional<eng::Vec2> lawn;
    const char* name;
};

class LowFrameRate : public SimWorld, public ::testing::WithParamInterface<SlowCase> {
protected:
    void SetUp() override { Start({}, GetParam().lawn, GetParam().fps); }
};

INSTANTIATE_TEST_SUITE_P(Rates, LowFrameRate,
                         ::testing::Values(SlowCase{1.0f, std::nullopt, "Fps1"},
                                           SlowCase{2.0f, std::nullopt, "Fps2"},
                                           SlowCase{5.0f, std::nullopt, "Fps5"},
                                           SlowCase{10.0f, std::nullopt, "Fps10"},
                                           SlowCase{1.0f, eng::Vec2(4.0f, 4.0f), "Fps1Small"},
                                           SlowCase{2.0f, eng::Vec2(4.0f, 4.0f), "Fps2Small"},
                                           SlowCase{5.0f, eng::Vec2(4.0f, 4.0f), "Fps5Small"},
                                           SlowCase{10.0f, eng::Vec2(4.0f, 4.0f), "Fps10Small"}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    int seenResets = 0;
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
    EXPECT_GE(resets, 3) << "the field is finished pass after pass";
    for (size_t i = 0; i < cutAfterReset.size(); ++i)
        EXPECT_EQ(cutAfterReset[i], 0) << "pass " << i + 1 << " starts with cut tufts";
}

} // namespace
} // namespace sim::test
