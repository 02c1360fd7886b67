// The mowing loop through the simulator on the designer's scene: placement, lanes and turns,
// cutting and earning, taps, upgrades and the boost, and the reset of the field.
#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/lawn/GrassCtr.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCtr.h"
#include "tests/e2e/sim/SimWorld.h"

#include <cmath>

namespace sim::test {
namespace {

using nlohmann::json;

double Yaw(const json& s) {
    return s["mower"]["yaw"].get<double>();
}

TEST_F(SimWorld, FreshStartPlacesTheMowerBeforeTheFieldFacingForward) {
    Do("frames 1"); // the objects start in the first frame: the field is built, the mower placed
    const json s = State();
    const double o = s["offsetWidth"].get<double>();
    EXPECT_NEAR(s["mower"]["x"].get<double>(), s["lawn"]["x"].get<double>() + o / 2 - 0.1, 1e-4);
    const double drove = s["mower"]["speed"].get<double>() * 2 / 60; // one frame, with the start-up bonus
    EXPECT_NEAR(s["mower"]["z"].get<double>(), s["lawn"]["z"].get<double>() - 4 + drove / 2,
                drove / 2 + 1e-4);
    EXPECT_NEAR(Yaw(s), 0.0, 1e-3);
    EXPECT_EQ(s["tufts"], 3200);
    EXPECT_EQ(s["tuftsCut"], 0);
    EXPECT_EQ(s["money"], 0);
    EXPECT_EQ(s["buyable"], json({"DaoPian", "ZhiJia", "LunTai", "TuiJinQi", "YinQing"}));
}

TEST_F(SimWorld, LanesAlternateTurnsThatBulgeForwardThenBackAndEndFacing180Then0) {
    auto* player = game::PlayerCtr::Instance();
    const double startX = State()["mower"]["x"].get<double>();
    std::vector<double> endYaws, bulges, laneX;
    double maxZ = -1e9, minZ = 1e9;
    bool turning = false;
    RunUntil(160, [&] {
        const eng::Vec3 p = player->transform().position();
        if (player->stopMove) {
            maxZ = std::max(maxZ, static_cast<double>(p.z));
            minZ = std::min(minZ, static_cast<double>(p.z));
        }
        if (turning && !player->stopMove) {
            // The heading correction runs at 10 degrees a second; let it finish before reading.
            endYaws.push_back(player->dir.z > 0 ? 0.0 : 180.0);
            bulges.push_back(player->dir.z < 0 ? maxZ : minZ);
            laneX.push_back(p.x);
            maxZ = -1e9;
            minZ = 1e9;
        }
        turning = player->stopMove;
        return endYaws.size() >= 4;
    });
    ASSERT_GE(endYaws.size(), 4u);
    EXPECT_EQ(endYaws, (std::vector<double>{180, 0, 180, 0}));
    const double areaZ = State()["lawn"]["areaZ"].get<double>();
    EXPECT_GT(bulges[0], areaZ) << "the first turn bulges towards +z beyond the far edge";
    EXPECT_LT(bulges[1], 0.0) << "the second towards -z before the near edge";
    for (size_t i = 1; i < laneX.size(); ++i)
        EXPECT_GT(laneX[i], laneX[i - 1]) << "each turn steps along +x";
    EXPECT_GT(laneX[0], startX);
    // After a settled turn the mower faces its new heading.
    Do("run 20");
    const double yaw = Yaw(State());
    EXPECT_TRUE(std::fabs(yaw - 0) < 2 || std::fabs(yaw - 360) < 2 || std::fabs(yaw - 180) < 2) << yaw;
}

TEST_F(SimWorld, BladesCutEachTuftOnceAndEarnByTheTableAndTheTick) {
    // One blade at level 0 earns the table's first entry a paying tick, about once a second
    // while in grass.
    const auto& table = game::GameConfig::Instance()->earnConfig.data;
    Do("run 12");
    const json early = State();
    EXPECT_GT(early["tuftsCut"].get<int>(), 0);
    EXPECT_EQ(early["blades"], 1);
    auto& money = game::DataManager::Instance()->TokenSav.GetSav(game::TokenType::Money);
    const int before = money.value();
    Do("run 10");
    const int earned = money.value() - before;
    EXPECT_EQ(earned % table.at(0), 0) << "payments come in whole ticks";
    EXPECT_GE(earned, 8 * table.at(0)) << "about one tick a second";
    EXPECT_LE(earned, 11 * table.at(0));
    // Level 2 blades earn the table's third entry per paying tick.
    Do("level DaoPian 2\nrun 1");
    int last = money.value();
    std::vector<int> steps;
    RunUntil(6, [&] {
        if (money.value() != last) steps.push_back(money.value() - last);
        last = money.value();
        return false;
    });
    ASSERT_FALSE(steps.empty());
    for (int s : steps)
        EXPECT_EQ(s % table.at(2), 0) << "payments come in whole ticks of " << table.at(2);
    // A cut tuft stays cut until the reset: the count only grows.
    int cut = State()["tuftsCut"].get<int>();
    RunUntil(5, [&] {
        const int now = State()["tuftsCut"].get<int>();
        EXPECT_GE(now, cut);
        cut = now;
        return false;
    });
}

TEST_F(SimWorld, TapsPullTheBonusTowardsItsMaximum) {
    Do("run 2"); // the start-up bonus of 1 decays to 0 in a second
    ASSERT_EQ(State()["clickSpeed"], 0.0);
    std::vector<double> after;
    for (int i = 0; i < 3; ++i) {
        Do("tap");
        after.push_back(game::GameManager::Instance()->clickSpeed);
    }
    // Each tap frame also decays by one frame of clickSub (1 per second).
    const double frame = 1.0 / 60.0;
    EXPECT_NEAR(after[0], 1.5 - frame, 1e-3);
    EXPECT_NEAR(after[1], (after[0] + (5 - after[0]) * 0.3) - frame, 1e-3);
    EXPECT_NEAR(after[2], (after[1] + (5 - after[1]) * 0.3) - frame, 1e-3);
}

TEST_F(SimWorld, TyreUpgradeBoostsAndHidesTheWorkshopWhileABladeUpgradeDoesNot) {
    auto* config = game::GameConfig::Instance();
    const float boost = config->partEffectConfig.tempSpeedScale;
    const float dur = config->partEffectConfig.speedScaleDur;
    Do("run 3");
    const double baseSpeed = State()["mower"]["speed"].get<double>();
    Do("level DaoPian 1\nframes 1");
    json s = State();
    EXPECT_FALSE(s["boost"].get<bool>());
    EXPECT_TRUE(s["workshopShown"].get<bool>());
    EXPECT_NEAR(s["mower"]["speed"].get<double>(), baseSpeed, 1e-6) << "a blade upgrade leaves the speed";
    EXPECT_NEAR(s["weaponWidth"].get<double>(), config->mowerConfig.GetWeaponWidth(1, 0), 1e-5);
    const double areaExpected = config->mowerConfig.GetWeaponWidth(1, 0) * config->grassConfig.areaScale +
                                config->grassConfig.areaOffset;
    EXPECT_NEAR(s["area"].get<double>(), areaExpected, 1e-4);

    Do("level LunTai 1\nframes 1");
    s = State();
    EXPECT_TRUE(s["boost"].get<bool>());
    EXPECT_FALSE(s["workshopShown"].get<bool>());
    EXPECT_FALSE(s["buyShown"].get<bool>());
    EXPECT_NEAR(s["tempSpeedScale"].get<double>(), boost, 1e-6);
    const double gainSpeed = (config->partEffectConfig.GetGain(game::PartType::LunTai, 1) +
                              config->partEffectConfig.GetGain(game::PartType::YinQing, 0)) *
                             config->partEffectConfig.GetGain(game::PartType::TuiJinQi, 0);
    EXPECT_NEAR(s["mower"]["speed"].get<double>(), gainSpeed * boost, 1e-4);
    sim->Run(dur - 0.1);
    EXPECT_TRUE(State()["boost"].get<bool>());
    sim->Run(0.2);
    s = State();
    EXPECT_FALSE(s["boost"].get<bool>());
    EXPECT_NEAR(s["tempSpeedScale"].get<double>(), 1.0, 1e-6);
    EXPECT_FALSE(s["workshopShown"].get<bool>()) << "the workshop returns a second after the boost";
    sim->Run(1.0);
    s = State();
    EXPECT_TRUE(s["workshopShown"].get<bool>());
    EXPECT_TRUE(s["buyShown"].get<bool>());
}

// The default field, and a larger one whose markers follow its edges (scale runs use this).
struct FieldCase {
    std::optional<eng::Vec2> area;
    int tufts;
    double seconds; ///< enough game time to mow it all at level 4
};

class FieldReset : public SimWorld, public ::testing::WithParamInterface<FieldCase> {
protected:
    void SetUp() override { Start({}, GetParam().area); }
};

INSTANTIATE_TEST_SUITE_P(Fields, FieldReset,
                         ::testing::Values(FieldCase{std::nullopt, 3200, 120.0},
                                           FieldCase{eng::Vec2(20.0f, 30.0f), 9600, 600.0}),
                         [](const auto& info) {
                             return info.param.area ? std::string("Resized") : std::string("Default");
                         });

TEST_P(FieldReset, BothEndMarkersResetTheFieldOnceAdvanceTheTextureAndRestoreEveryTuft) {
    const FieldCase& field = GetParam();
    // Level 4 everywhere: a whole field in a few seconds.
    Do("level DaoPian 4\nlevel ZhiJia 4\nlevel LunTai 4\nlevel TuiJinQi 4\nlevel YinQing 4");
    const int tex = State()["texIndex"].get<int>();
    auto* gm = game::GameManager::Instance();
    int resets = 0;
    gm->reloadGameEvent.Add([&] { ++resets; }, this);
    int cutBefore = 0;
    ASSERT_TRUE(RunUntil(field.seconds, [&] {
        if (resets == 0) cutBefore = State()["tuftsCut"].get<int>();
        return resets > 0;
    })) << "the field was never finished";
    gm->reloadGameEvent.RemoveAll(this);
    // The last lane's blades meet both markers before its ends are mowed.
    EXPECT_GT(cutBefore, field.tufts * 85 / 100) << "the field was mowed before it reset";
    const json s = State();
    EXPECT_EQ(s["tufts"].get<int>(), field.tufts);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(s["resets"], 1);
    EXPECT_NE(s["texIndex"].get<int>(), tex) << "the next texture";
    EXPECT_LE(s["tuftsCut"].get<int>(), 5)
        << "every tuft stands again; the placed mower cuts nothing on its way back";
    EXPECT_FALSE(s["mower"]["turning"].get<bool>());
    EXPECT_LT(s["mower"]["z"].get<double>(), s["lawn"]["z"].get<double>());
}

} // namespace
} // namespace sim::test
