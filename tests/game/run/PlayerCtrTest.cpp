// The mower drive: speed from the levels and the boost, straight driving, placement, the U-turns
// into the next lane and the checkpoint that starts them.
#include "tests/game/run/PlayWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using playtest::PlayWorld;

// Near ±180 the tiny sign of x decides the sign of the result, so a caller that checks a half turn
// has to take the absolute value. Facing +x gives 90.
float Yaw(const eng::Transform& t) {
    const eng::Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * eng::kRadToDeg; // 0 facing +z, ±180 facing -z
}

// The three levels go into the store under "lunzi", "yinqing" and "tuijinqi"; speed is the value
// expected before any boost.
struct SpeedCase {
    int lunTai, yinQing, tuiJinQi;
    float speed;
};

TEST(PlayerCtrSpeed, GainsOfTyreEngineAndThruster) {
    // Gains at these levels: tyre 1.0/1.5/2.0, engine 0.5/1.0/1.5, thruster 2.0/2.0/2.5.
    const SpeedCase cases[] = {{0, 0, 0, 3.0f}, {1, 0, 0, 4.0f}, {0, 2, 0, 5.0f}, {2, 2, 2, 8.75f}};
    for (const SpeedCase& c : cases) {
        PlayWorld w;
        // The levels must be in the store before Build, because the speed is checked right after
        // it with no refresh in between.
        w.store.SetInt("lunzi", c.lunTai);
        w.store.SetInt("yinqing", c.yinQing);
        w.store.SetInt("tuijinqi", c.tuiJinQi);
        w.Build();
        EXPECT_FLOAT_EQ(w.player->speed, c.speed) << c.lunTai << c.yinQing << c.tuiJinQi;
        // A new scale reaches the mower through RefreshSpeed, which also passes the result on to
        // the cart, so that turns run at the driving speed. For the last case this is 8.75 × 1.3 =
        // 11.375.
        w.gm->tempSpeedScale = 1.3f;
        w.player->RefreshSpeed();
        EXPECT_NEAR(w.player->speed, c.speed * 1.3f, 1e-5f);
        EXPECT_FLOAT_EQ(w.cart->speed, w.player->speed);
    }
}

TEST(PlayerCtrSpeed, StraightDrivingAddsTheTapBonus) {
    PlayWorld w;
    w.config->inputCtrConfig.clickSub = 0.0f; // the bonus of 1 stays
    w.Build();
    w.Frames(1);
    // With level 0 parts the base speed is 3.0, so the boost makes 3.9. The tap bonus is added
    // after the scaling: 3.9 + 1 = 4.9, not (3 + 1) × 1.3 = 5.2.
    w.gm->tempSpeedScale = 1.3f;
    w.player->RefreshSpeed();
    const eng::Vec3 start = w.player->transform().position();
    w.Frames(60);
    const eng::Vec3 moved = w.player->transform().position() - start;
    EXPECT_NEAR(moved.z, 4.9f, 1e-3f); // (3.9 + 1) × 1 s × speedScale 1
    EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
}

TEST(PlayerCtrPlacement, StandsBeforeTheFieldFacingForwardAfterReset) {
    PlayWorld w;
    w.Build();
    // The lawn moves after Build and before the first frame, so the expected place, 0.4 to the
    // right of it and 4 in front, shows that placement follows the lawn's position at that time.
    w.scene().Find("Lawn")->transform().SetPosition(eng::Vec3(10, 0, 20));
    w.Frames(1);
    // Both markers hold the width of blade level 0: o = 1.
    const eng::Vec3 expected(10.4f, 0.0f, 16.0f);
    // The wide tolerance leaves room for one frame of driving: about 4 units per second over 1/60
    // s is 0.07.
    EXPECT_NEAR(glm::distance(w.player->transform().position(), expected), 0.0f, 0.1f);

    // Heading, turn state and position are all disturbed first, so that the reset has something to
    // undo.
    w.player->transform().SetEulerAngles(eng::Vec3(0, 180, 0));
    w.player->TrunRight();
    w.Frames(10);
    // Both end markers have to report before the field resets. No frame runs afterwards, which is
    // why the place can now be checked to 1e-4.
    w.gm->SetEndCheck(1);
    w.gm->SetEndCheck(2);
    EXPECT_NEAR(glm::distance(w.player->transform().position(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(w.player->transform().forward(), eng::Vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_FALSE(w.cart->enabled());
    EXPECT_FALSE(w.player->stopMove);
    EXPECT_FLOAT_EQ(w.player->dir.z, 1.0f);
    EXPECT_FALSE(w.player->turnPath->object().activeSelf());
}

// Two turns in a row are driven by real frames, since the second one depends on the heading and
// the active marker that the first one leaves behind.
TEST(PlayerCtrTurn, AlternatesBulgeAndHeadingAndStepsOneOffsetRight) {
    PlayWorld w;
    w.Build();
    // Steps one frame at a time until the condition holds or the limit is reached. The result is
    // tested once more at the end, so a mower that never arrives fails the assertion instead of
    // looping for ever.
    auto runUntil = [&](auto done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            w.Frames(1);
        return done();
    };
    // Far end: the turn path bulges towards +z and the mower ends heading back (180°).
    ASSERT_TRUE(runUntil([&] { return w.player->stopMove; }, 900));
    const float startX = w.player->transform().position().x;
    float minZ = 1e9f, maxZ = -1e9f;
    for (const eng::PathWaypoint& p : w.player->turnPath->waypoints) {
        minZ = std::min(minZ, p.position.z);
        maxZ = std::max(maxZ, p.position.z);
    }
    // The waypoints are relative to the turn path. With o = 1 the bulge reaches 2 and no point
    // lies behind the start of the turn.
    EXPECT_FLOAT_EQ(minZ, 0.0f);
    EXPECT_FLOAT_EQ(maxZ, 2.0f);
    // The touched far marker goes off and the near one comes on, which is what lets the next lane
    // end in a turn.
    EXPECT_FALSE(w.turnFar->object().activeSelf());
    EXPECT_TRUE(w.turnNear->object().activeSelf());
    ASSERT_TRUE(runUntil([&] { return !w.player->stopMove; }, 900));
    EXPECT_NEAR(w.player->transform().position().x - startX, 1.0f, 0.05f) << "one offset (o = 1)";
    EXPECT_FLOAT_EQ(w.player->dir.z, -1.0f);
    // The direction flips as soon as the turn ends, but the visible heading is given two more
    // seconds to settle before it is measured.
    w.Frames(120);
    EXPECT_NEAR(std::fabs(Yaw(w.player->transform())), 180.0f, 0.5f);

    // Near end: the bulge points towards -z and the heading returns to 0°.
    ASSERT_TRUE(runUntil([&] { return w.player->stopMove; }, 900));
    // Without this reset the first turn's maximum of 2 would survive and hide the extent of the
    // second path.
    minZ = 1e9f;
    maxZ = -1e9f;
    for (const eng::PathWaypoint& p : w.player->turnPath->waypoints) {
        minZ = std::min(minZ, p.position.z);
        maxZ = std::max(maxZ, p.position.z);
    }
    EXPECT_FLOAT_EQ(minZ, -2.0f);
    EXPECT_FLOAT_EQ(maxZ, 0.0f);
    ASSERT_TRUE(runUntil([&] { return !w.player->stopMove; }, 900));
    EXPECT_FLOAT_EQ(w.player->dir.z, 1.0f);
    w.Frames(120);
    EXPECT_NEAR(Yaw(w.player->transform()), 0.0f, 0.5f);
}

// The offset is read from both markers, here (3 + 1) / 2 = 2, so a width change reaches the lanes
// in two steps, one marker at a time.
TEST(PlayerCtrTurn, LaneOffsetIsTheMeanOfTheMarkersWidths) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    w.turnNear->weaponWidth = 3.0f;
    w.turnFar->weaponWidth = 1.0f;
    EXPECT_FLOAT_EQ(w.gm->GetOffsetWidth(), 2.0f);

    // A blade upgrade between turns: the touched marker records the new width (2.0 at level 2).
    w.turnNear->weaponWidth = 1.0f;
    w.data().daoPianLv.Set(2);
    // Entering the volume by hand starts the turn at once. The far marker takes width 2.0 before
    // the path is built, so the offset is (1.0 + 2.0) / 2 = 1.5 and the path ends at x = 1.5.
    w.checkPoint->OnTriggerEnter(*w.turnFar->object().GetComponent<eng::TriggerVolume>());
    EXPECT_FLOAT_EQ(w.turnFar->weaponWidth, 2.0f);
    EXPECT_FLOAT_EQ(w.gm->GetOffsetWidth(), 1.5f);
    EXPECT_FLOAT_EQ(w.player->turnPath->waypoints.back().position.x, 2.0f * 1.5f / 2.0f);
    // The end point object has to sit on the last waypoint, in the same local space.
    EXPECT_NEAR(glm::distance(w.player->turnPathEndPoint->transform().localPosition(),
                              w.player->turnPath->waypoints.back().position),
                0.0f, 1e-6f);
}

// Positions are compared exactly: a path built on top of the previous one, instead of from the
// offset alone, would drift and fail here.
TEST(PlayerCtrTurn, SameOffsetGivesTheSameTurnAfterReset) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    w.player->TrunRight();
    // This is a copy, so the second turn cannot change what it is compared with.
    const auto first = w.player->turnPath->waypoints;
    w.gm->SetEndCheck(1);
    w.gm->SetEndCheck(2);
    w.player->TrunRight();
    ASSERT_EQ(w.player->turnPath->waypoints.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(w.player->turnPath->waypoints[i].position, first[i].position);
}

TEST(PlayerCheckPoint, IgnoresVolumesNotTaggedTurnAndHandsTheActivityOn) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    // The handler is called directly, so the tag alone decides. Neither volume may stop the mower
    // or swap the markers.
    w.checkPoint->OnTriggerEnter(w.Volume("Weapon", eng::Vec3(0)));
    w.checkPoint->OnTriggerEnter(w.Volume("Grass", eng::Vec3(0)));
    EXPECT_FALSE(w.player->stopMove);
    EXPECT_TRUE(w.turnFar->object().activeSelf());
    EXPECT_FALSE(w.turnNear->object().activeSelf());

    w.checkPoint->OnTriggerEnter(*w.turnFar->object().GetComponent<eng::TriggerVolume>());
    EXPECT_TRUE(w.player->stopMove);
    EXPECT_FALSE(w.turnFar->object().activeSelf());
    EXPECT_TRUE(w.turnNear->object().activeSelf());
    // The cart carries the mower through the turn, so it has to be switched on and to begin at the
    // start of the path.
    EXPECT_TRUE(w.cart->enabled());
    EXPECT_FLOAT_EQ(w.cart->position, 0.0f);
}

TEST(PlayerCtrUpgrade, PlayUpgradeEffectRestartsTheEffect) {
    PlayWorld w;
    w.Build();
    eng::Object& fx = w.scene().Create("Upgrade", &w.player->transform());
    // Starting inactive gives the final check its meaning: only the call can have switched the
    // effect on.
    fx.SetActive(false);
    w.player->upgradePartical = &fx;
    w.player->PlayUpgradeEffect();
    EXPECT_TRUE(fx.activeSelf());
}

} // namespace
