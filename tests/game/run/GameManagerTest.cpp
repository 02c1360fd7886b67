// The game manager's run state: money labels, the end check and reset, the tap-bonus decay, the
// cut width in the grass material, the start-up flag, the effect ring and the speed boost.
#include "engine/render/ShaderProperty.h"
#include "tests/game/run/PlayWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using playtest::PlayWorld;

// Labels are counted as children of the main camera, and idle ones wait in flyCountQueue. The
// frames are split so that the first three labels pass two seconds while a fourth, made a second
// later, has not.
TEST(GameManagerFlyCount, ReusesIdleLabelsAfterTwoSecondsOfRealTime) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    // Three blades far enough apart for a label each (closer ones would share one).
    std::vector<eng::Object*> blades;
    // The blades stand at x = 1, 11 and 21, and the later far blade at 41 is 20 units from the
    // nearest of them.
    for (int i = 0; i < 3; ++i) {
        blades.push_back(&w.scene().Create("Blade"));
        blades.back()->transform().SetPosition(eng::Vec3(1 + 10.0f * i, 2, 3));
    }
    eng::Object& blade = *blades[0];
    eng::Transform& cameraT = w.scene().FindWithTag("MainCamera")->transform();
    // Taken before any label exists, so GetChild(before) below is the label made for the first
    // blade.
    const size_t before = cameraT.childCount();

    // Game time stands still: the labels still go idle after 2 real seconds.
    w.rt->time().timeScale = 0.0f;
    for (eng::Object* b : blades)
        w.gm->SetFlyCount(b->transform(), 25);
    EXPECT_EQ(cameraT.childCount(), before + 3);
    eng::Object& label = cameraT.GetChild(before).object();
    EXPECT_TRUE(label.activeSelf());
    // The blade is at y = 2, so the label is expected 0.3 above it in world space, although its
    // parent is the camera.
    EXPECT_NEAR(glm::distance(label.transform().position(), eng::Vec3(1, 2.3f, 3)), 0.0f, 1e-5f);
    EXPECT_EQ(label.GetComponentInChildren<eng::TextLabel3D>(true)->text(), "$25");

    w.Frames(60); // 1 s: three still visible, none idle, so a fourth is made (away from them all)
    eng::Object& far = w.scene().Create("FarBlade");
    far.transform().SetPosition(eng::Vec3(41, 2, 3));
    w.gm->SetFlyCount(far.transform(), 7);
    EXPECT_EQ(cameraT.childCount(), before + 4);
    EXPECT_TRUE(w.gm->moneyLabels().flyCountQueue().empty());

    // By now the first three have been shown for 122 frames, about 2.03 s, but the fourth for only
    // 62, about 1.03 s. That is why the queue holds three labels and not four.
    w.Frames(62); // the first three are idle again
    EXPECT_EQ(w.gm->moneyLabels().flyCountQueue().size(), 3u);
    EXPECT_FALSE(label.activeSelf());
    // Taking a label out of the queue leaves two there and adds no child to the camera.
    w.gm->SetFlyCount(blade.transform(), 3);
    EXPECT_EQ(cameraT.childCount(), before + 4) << "an idle label is reused";
    EXPECT_EQ(w.gm->moneyLabels().flyCountQueue().size(), 2u);
}

struct EndCheckCase {
    std::vector<int> indices;
    int resets;
};

TEST(GameManagerEndCheck, ResetsOnceBothMarkersWereReached) {
    // A repeated marker adds nothing, as in {1, 1, 2}, and the two may come in either order. {2,
    // 5} gives no reset while {0, 1} gives one, so an index other than 1 counts as the second
    // marker. {1, 2, 1, 2} resets twice because the first reset clears both flags.
    const std::vector<EndCheckCase> cases = {
        {{1, 1, 2}, 1}, {{2, 5}, 0}, {{2, 1}, 1}, {{1, 2, 1, 2}, 2}, {{0, 1}, 1}};
    for (const EndCheckCase& c : cases) {
        // A new world for each case keeps flags set by one sequence from counting in the next.
        PlayWorld w;
        w.Build();
        w.Frames(1);
        int resets = 0;
        w.gm->reloadGameEvent.Add([&resets] { ++resets; });
        for (int i : c.indices)
            w.gm->SetEndCheck(i);
        EXPECT_EQ(resets, c.resets) << "sequence starting with " << c.indices.front();
        // The cases let through here, {2, 1}, {1, 2, 1, 2} and {0, 1}, end on the call that
        // resets, so both flags must be down again. {1, 1, 2} is left out by its odd length.
        if (c.resets > 0 && c.indices.size() % 2 == 0) {
            EXPECT_FALSE(w.gm->endCheck1);
            EXPECT_FALSE(w.gm->endCheck2);
        }
    }
}

TEST(GameManagerEndCheck, ResetAdvancesTheGrassTexture) {
    PlayWorld w;
    // Two textures are needed for the index to have somewhere to move, and they are set before
    // Build provides the configuration.
    w.config->grassConfig.sprites = {std::make_shared<eng::Texture>(), std::make_shared<eng::Texture>()};
    w.Build();
    w.gm->SetEndCheck(1);
    // No frame runs after this call, so the reset and the texture step must happen inside it.
    w.gm->SetEndCheck(2);
    EXPECT_EQ(w.config->grassConfig.texIndex, 1);
}

// With clickSub at 1.0 the speed falls by 1 per second, so 30 frames of 1/60 s take it from 1.0 to
// 0.5. After 70 frames plain subtraction would give about -0.17, so the exact comparison with zero
// shows that the value is clamped.
TEST(GameManagerFrame, ClickSpeedDecaysToZeroAndStays) {
    PlayWorld w;
    w.Build();
    EXPECT_FLOAT_EQ(w.gm->clickSpeed, 1.0f);
    w.Frames(30);
    EXPECT_NEAR(w.gm->clickSpeed, 0.5f, 1e-4f);
    w.Frames(40);
    EXPECT_EQ(w.gm->clickSpeed, 0.0f);
    w.Frames(60);
    EXPECT_EQ(w.gm->clickSpeed, 0.0f);
}

TEST(GameManagerFrame, AreaFollowsTheBladeLevelAtTheNextFrame) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    // Blade level 0, bracket 0: width 1.0 × areaScale 0.5 + areaOffset 1.
    EXPECT_FLOAT_EQ(w.material->GetFloat("_area"), 1.5f);
    // Both levels change before the next frame. "_area" then becomes 2.0 × 0.5 + 1 = 2.0 from
    // bracket row 0, where row 3 would have given 2.3. The cut width does read row 3: 2.0 + 0.2 ×
    // 3 = 2.6.
    w.data().zhiJiaLv.Set(3); // the bracket does not enter "_area"
    w.data().daoPianLv.Set(2);
    EXPECT_FLOAT_EQ(w.material->GetFloat("_area"), 1.5f) << "written by the frame, not the event";
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.material->GetFloat("_area"), 2.0f);
    EXPECT_FLOAT_EQ(w.gm->weaponWidth(), 2.6f) << "the cut width uses the bracket row";
}

// "Twenty-second" is the ordinal: the flag is still down after 21 updates and up after the 22nd,
// well under half a second of play.
TEST(GameManagerFrame, NeedEffectTurnsTrueAtTheTwentySecondUpdate) {
    PlayWorld w;
    w.Build();
    w.Frames(21);
    EXPECT_FALSE(w.gm->needEffect);
    w.Frames(1);
    EXPECT_TRUE(w.gm->needEffect);
}

// The pool is a fixed ring handed out in order. One call takes the first entry, 99 more take the
// others, and the 101st call gets the first entry back without the pool growing.
TEST(GameManagerEffects, RingOfHundredUnderTheMowerReusesTheOldest) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    ASSERT_EQ(w.gm->cutEffects().effePool().size(), 100u);
    EXPECT_FALSE(w.effectTemplate->activeSelf());
    // Effects are children of the mower, yet GetEffectd places them by world position, as the
    // distance check below shows.
    EXPECT_EQ(w.gm->cutEffects().effePool().front()->transform().parent(), &w.player->transform());
    const eng::Vec3 dir = glm::normalize(eng::Vec3(1, 1, 0));
    eng::Object* first = w.gm->GetEffectd(eng::Vec3(2, 0, 3), dir);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_NEAR(glm::distance(first->transform().position(), eng::Vec3(2, 0, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(first->transform().forward(), dir), 0.0f, 1e-4f);
    for (int i = 0; i < 99; ++i)
        EXPECT_NE(w.gm->GetEffectd(eng::Vec3(0), dir), first);
    EXPECT_EQ(w.gm->GetEffectd(eng::Vec3(0), eng::Vec3(0, 1, 0)), first);
    EXPECT_EQ(w.gm->cutEffects().effePool().size(), 100u);
}

TEST(GameManagerBoost, TyreUpgradeBoostsThenTheWorkshopReturnsASecondLater) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    EXPECT_FALSE(w.boostView->activeSelf());
    // Level 0 gains give (1.0 + 0.5) × 2.0 = 3.0, the base speed the later values are compared
    // with.
    EXPECT_FLOAT_EQ(w.player->speed, 3.0f);

    w.data().lunTaiLv.Set(1); // gains (1.5 + 0.5) × 2.0 = 4.0
    // No frame has run since the level was set, so the boost, both speeds (4.0 × 1.3 = 5.2), the
    // hidden workshop and the vignette must all change within the level event itself.
    EXPECT_FLOAT_EQ(w.gm->tempSpeedScale, 1.3f);
    EXPECT_FLOAT_EQ(w.player->speed, 4.0f * 1.3f);
    EXPECT_FLOAT_EQ(w.cart->speed, 4.0f * 1.3f);
    EXPECT_TRUE(w.boostView->activeSelf());
    EXPECT_FALSE(w.inputPanel->activeSelf());
    EXPECT_FALSE(w.buyBtn->activeSelf());
    EXPECT_FLOAT_EQ(w.profile->vignette()->intensity, 0.5f);

    // The checks sit a few frames to each side of the limits, so rounding in the summed frame
    // times cannot tip them. 118 frames are about 1.97 s and 122 about 2.03 s, around the
    // two-second boost.
    w.Frames(118);
    EXPECT_FLOAT_EQ(w.gm->tempSpeedScale, 1.3f) << "still boosting just before 2 s";
    w.Frames(4);
    EXPECT_FLOAT_EQ(w.gm->tempSpeedScale, 1.0f);
    EXPECT_FLOAT_EQ(w.player->speed, 4.0f);
    EXPECT_FALSE(w.boostView->activeSelf());
    EXPECT_FLOAT_EQ(w.profile->vignette()->intensity, 0.0f);
    EXPECT_FALSE(w.inputPanel->activeSelf()) << "the workshop stays hidden for one more second";

    // Counted from the upgrade this is frame 178, about 2.97 s, and the six frames after it reach
    // 184, about 3.07 s. The workshop must come back between the two.
    w.Frames(56);
    EXPECT_FALSE(w.inputPanel->activeSelf());
    w.Frames(6);
    EXPECT_TRUE(w.inputPanel->activeSelf());
    EXPECT_TRUE(w.buyBtn->activeSelf());
}

// Only the part gains enter the speed, and neither of these two levels selects one, so it stays at
// 3.0 and the workshop stays in view.
TEST(GameManagerBoost, BladeAndBracketUpgradesStartNoBoost) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    w.data().daoPianLv.Set(1);
    w.data().zhiJiaLv.Set(1);
    EXPECT_FLOAT_EQ(w.gm->tempSpeedScale, 1.0f);
    EXPECT_FALSE(w.boostView->activeSelf());
    EXPECT_TRUE(w.inputPanel->activeSelf());
    EXPECT_FLOAT_EQ(w.player->speed, 3.0f) << "recomputed, unchanged";
}

TEST(GameManagerDevelopment, AddMoneyDoublesTheBalance) {
    PlayWorld w;
    w.Build();
    // The balance is set first because doubling zero would show nothing.
    w.data().TokenSav.GetSav(game::TokenType::Money).Set(21);
    w.gm->AddMoney();
    EXPECT_EQ(w.data().TokenSav.GetSav(game::TokenType::Money).value(), 42);
}

} // namespace
