// Cutting a tuft (effect direction, once per pass, restored at a reset) and a blade's earnings
// (tick rate, one payment per tick with grass, none without, the amount by blade level).
#include "game/lawn/DaoPianEarn.h"
#include "tests/game/run/PlayWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using playtest::PlayWorld;

game::GrassCtr& TuftAt(PlayWorld& w, size_t k) {
    return *w.grass->transform().GetChild(k).object().GetComponent<game::GrassCtr>();
}

struct DirectionCase {
    eng::Vec3 bladeFromTuft; ///< blade position relative to the tuft
    eng::Vec3 direction;
};

TEST(GrassCtrCut, EffectPointsAwayFromTheBladeTiltedUp) {
    const float r = 1.0f / std::sqrt(2.0f);
    const DirectionCase cases[] = {
        {{0, 0.5f, 0}, {0, 1, 0}},  // exactly above: straight up
        {{-1, 0, 0}, {r, r, 0}},    // blade at -x of the tuft
        {{0, 3, 2}, {0, r, -r}},    // height does not matter
        {{1e-7f, 0, 0}, {0, 1, 0}}, // too close to have a horizontal direction
    };
    for (const DirectionCase& c : cases) {
        PlayWorld w;
        w.Build();
        w.Frames(1);
        game::GrassCtr& tuft = TuftAt(w, 5);
        const eng::Vec3 p = tuft.transform().position();
        tuft.OnTriggerEnter(w.Volume("Weapon", p + c.bladeFromTuft));
        eng::Object& fx = *w.gm->cutEffects().effePool().back();
        EXPECT_TRUE(fx.activeSelf());
        EXPECT_NEAR(glm::distance(fx.transform().position(), p + eng::Vec3(0, 0.35f, 0)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(fx.transform().forward(), c.direction), 0.0f, 1e-4f)
            << c.bladeFromTuft.x << "," << c.bladeFromTuft.z;
    }
}

TEST(GrassCtrCut, CutOncePerPassAndStandsAgainAtReset) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    game::GrassCtr& tuft = TuftAt(w, 3);
    tuft.OnTriggerEnter(w.Volume("Untagged", tuft.transform().position()));
    EXPECT_TRUE(tuft.model->activeSelf()) << "only blades cut";

    // A real blade volume sweeping over the tuft: one contact cuts it and takes it out of contacts.
    eng::Object& blade = w.scene().Create("Blade");
    blade.SetTag("Weapon");
    blade.AddComponent<eng::TriggerVolume>().size = eng::Vec3(0.1f);
    auto& earn = blade.AddComponent<game::DaoPianEarn>();
    blade.transform().SetPosition(tuft.transform().position());
    w.Frames(1);
    EXPECT_FALSE(tuft.model->activeSelf());
    EXPECT_FALSE(tuft._collider->enabled());
    eng::Object* fx = w.gm->cutEffects().effePool().back().Get();

    // Straight up and back down: the sweep crosses no other tuft.
    blade.transform().SetPosition(tuft.transform().position() + eng::Vec3(0, 100, 0));
    w.Frames(1);
    earn.isInGrass = false;
    blade.transform().SetPosition(tuft.transform().position());
    w.Frames(1);
    EXPECT_EQ(w.gm->cutEffects().effePool().back().Get(), fx) << "a cut tuft plays no second effect";
    EXPECT_FALSE(earn.isInGrass) << "cut grass does not count";

    w.gm->SetEndCheck(1);
    w.gm->SetEndCheck(2);
    EXPECT_TRUE(tuft.model->activeSelf());
    EXPECT_TRUE(tuft._collider->enabled());
}

// A tuft switched off or destroyed leaves the reset's listeners: the reset stands up the others
// and leaves it as it was.
TEST(GrassCtrCut, ATuftSwitchedOffOrDestroyedNoLongerHearsTheReset) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    game::GrassCtr& off = TuftAt(w, 3);
    game::GrassCtr& on = TuftAt(w, 4);
    eng::Object& gone = TuftAt(w, 5).object();
    off.model->SetActive(false); // as if cut
    on.model->SetActive(false);
    const size_t listening = w.gm->reloadGameEvent.Count();
    off.object().SetActive(false);
    w.scene().DestroyImmediate(gone);
    EXPECT_EQ(w.gm->reloadGameEvent.Count(), listening - 2);
    w.gm->SetEndCheck(1);
    w.gm->SetEndCheck(2);
    EXPECT_TRUE(on.model->activeSelf());
    EXPECT_FALSE(off.model->activeSelf());
}

struct EarnWorld : PlayWorld {
    eng::Object* blade = nullptr;
    game::DaoPianEarn* earn = nullptr;

    explicit EarnWorld(float clickSpeed) {
        config->inputCtrConfig.clickSub = 0.0f; // the tap bonus holds
        Build();
        gm->clickSpeed = clickSpeed;
        blade = &scene().Create("Blade");
        blade->transform().SetPosition(eng::Vec3(50, 0, 50)); // off the lawn: contacts come by hand
        earn = &blade->AddComponent<game::DaoPianEarn>();
        Frames(1);
        EXPECT_GE(earn->timer, 0.0f);
        EXPECT_LE(earn->timer, 2.0f);
    }
    int Money() { return data().TokenSav.GetSav(game::TokenType::Money).value(); }
};

TEST(DaoPianEarnTimer, TicksEveryTwoThirdsSecondAtTheFullTapBonus) {
    EarnWorld w(5.0f); // clickSpeed = clickMaxSpeed
    w.earn->timer = 0.0f;
    w.Frames(1); // the tick: +1
    EXPECT_FLOAT_EQ(w.earn->timer, 1.0f);
    int frames = 0;
    while (w.earn->timer > 0.0f && frames < 1000) {
        w.Frames(1);
        ++frames;
    }
    // 1 / (1 × (1 + 0.5 × 5 / 5)) = 2/3 s of decrements, counted in whole frames.
    EXPECT_NEAR(frames * PlayWorld::kDt, 2.0f / 3.0f, PlayWorld::kDt + 1e-4f);
}

TEST(DaoPianEarnTimer, OnePaymentPerTickWithGrassNoneWithout) {
    EarnWorld w(0.0f);
    const int start = w.Money();
    eng::TriggerVolume& grass = w.Volume("Grass", eng::Vec3(0));
    eng::TriggerVolume& other = w.Volume("Turn", eng::Vec3(0));
    w.earn->timer = 0.5f;
    w.earn->OnTriggerEnter(grass);
    w.earn->OnTriggerEnter(grass);
    w.earn->OnTriggerEnter(other);
    w.Frames(40); // one tick inside
    EXPECT_EQ(w.Money(), start + 1) << "blade level 0 earns 1, once";
    EXPECT_FALSE(w.earn->isInGrass);

    w.earn->OnTriggerEnter(other);
    w.Frames(70); // another tick, no grass
    EXPECT_EQ(w.Money(), start + 1);
}

TEST(DaoPianEarnPay, AmountFollowsTheBladeLevelAndShowsALabel) {
    EarnWorld w(0.0f);
    w.data().daoPianLv.Set(3);
    const int start = w.Money();
    w.earn->GetOnceEarn();
    EXPECT_EQ(w.Money(), start + 8);
    eng::Transform& cameraT = w.scene().FindWithTag("MainCamera")->transform();
    ASSERT_GT(cameraT.childCount(), 0u);
    EXPECT_EQ(cameraT.GetChild(cameraT.childCount() - 1)
                  .object()
                  .GetComponentInChildren<eng::TextLabel3D>(true)
                  ->text(),
              "$8");

    w.data().daoPianLv.Set(5); // past the configured levels
    EXPECT_THROW(w.earn->GetOnceEarn(), std::out_of_range);
    EXPECT_EQ(w.Money(), start + 8);
}

} // namespace
