/*
 * Checks that the mower's part models follow the saved part levels. The tests put the real
 * controllers on hand-made mounts, set a level through the data manager, and read transforms,
 * child counts and active flags. A level change reaches the controllers at once, but a replaced
 * model leaves only when the frame ends, so child counts depend on whether a frame has run in
 * between. The configuration, the player's speed and the game manager's effect flag are shared
 * state that some tests change by hand.
 */
#include "engine/core/Log.h"
#include "game/lawn/DaoPianEarn.h"
#include "game/mower/DaoPianCtr.h"
#include "game/mower/LunZiCtr.h"
#include "game/mower/TuiJinQiCtr.h"
#include "game/mower/ZhiJiaCtr.h"
#include "MowerWorld.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using mowertest::AngleOf;
using mowertest::kWidths;

// Same rotation, whichever sign the quaternion carries.
::testing::AssertionResult SameRotation(const eng::Quat& a, const eng::Quat& b) {
    // For unit quaternions this is the cosine of half the angle between the rotations, so the
    // limit below accepts a difference of about half a degree.
    const float d = std::abs(glm::dot(a, b));
    if (d > 0.99999f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (|dot| = " << d << ")";
}

eng::Quat Yaw(float degrees) {
    return eng::QuatFromEuler(eng::Vec3(0.0f, degrees, 0.0f));
}

struct PartModelTest : ::testing::Test {
    mowertest::MowerWorld w;

    // The bracket with its controller; the arms' blade mounts are left empty.
    std::pair<mowertest::MowerWorld::Bracket, game::ZhiJiaCtr*> Bracket() {
        auto b = w.MakeBracket(false);
        auto& ctr = b.root->AddComponent<game::ZhiJiaCtr>();
        for (eng::Object* arm : b.arms)
            ctr.ls.emplace_back(arm);
        // Activated only after the arm list is filled, so the controller starts with all five arms
        // known.
        b.root->SetActive(true);
        return {b, &ctr};
    }
};

// ---- Bracket ----------------------------------------------------------------------------------

TEST_F(PartModelTest, BracketShowsTurnsAndStretchesArmsByLevel) {
    struct Case {
        int zhiJiaLv;
        int daoLv;
        float stretch; // expected z scale of every shown arm piece
    };
    // The stretch is 0.6, plus 0.4 per bracket level, plus a tenth of the blade's width. Bracket 4
    // with blade 1 gives 0.6 + 1.6 + 0.15 = 2.35.
    const Case cases[] = {
        {0, 0, 0.6f + 0.1f * kWidths[0]},
        {2, 3, 1.7f}, // 0.6 + 2 × 0.4 + 0.1 × 3
        {4, 1, 0.6f + 1.6f + 0.1f * kWidths[1]},
        {1, 4, 0.6f + 0.4f + 0.1f * kWidths[4]},
    };
    // One bracket serves all cases, so going from level 4 back to 1 also checks that arms are
    // hidden again.
    auto [b, ctr] = Bracket();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bracket " << c.zhiJiaLv << ", blade " << c.daoLv);
        w.data().daoPianLv.Set(c.daoLv);
        w.data().zhiJiaLv.Set(c.zhiJiaLv);
        for (int i = 0; i < 5; ++i) {
            eng::Object& arm = *b.arms[static_cast<size_t>(i)];
            ASSERT_EQ(arm.activeSelf(), i <= c.zhiJiaLv) << "arm " << i;
            // The angle group of a level has one entry per shown arm, so there is no angle to
            // expect for the others.
            if (i > c.zhiJiaLv) continue;
            // At level 2 the three arms stand at -20, 0 and 20 degrees.
            EXPECT_TRUE(SameRotation(arm.transform().localRotation(),
                                     Yaw(static_cast<float>(AngleOf(c.zhiJiaLv, i)))));
            const eng::Vec3 s = arm.transform().GetChild(0).localScale();
            EXPECT_FLOAT_EQ(s.x, 1.0f);
            EXPECT_FLOAT_EQ(s.y, 1.0f);
            EXPECT_NEAR(s.z, c.stretch, 1e-5f);
        }
    }
}

TEST_F(PartModelTest, BladeLevelChangeRestretchesEveryArmButShowsTheSame) {
    auto [b, ctr] = Bracket();
    w.data().zhiJiaLv.Set(1);
    // Arm 1 stands at 20 - 10 = 10 degrees here. A new blade level may change its length but not
    // its direction.
    const eng::Quat armOne = b.arms[1]->transform().localRotation();
    w.data().daoPianLv.Set(4);
    for (int i = 0; i < 5; ++i) {
        eng::Object& arm = *b.arms[static_cast<size_t>(i)];
        EXPECT_EQ(arm.activeSelf(), i <= 1) << "arm " << i;
        // The hidden arms 2 to 4 are measured as well: all five pieces must reach 0.6 + 0.4 + 0.4
        // = 1.4.
        EXPECT_NEAR(arm.transform().GetChild(0).localScale().z, 0.6f + 0.4f + 0.1f * kWidths[4], 1e-5f)
            << "arm " << i;
    }
    EXPECT_TRUE(SameRotation(b.arms[1]->transform().localRotation(), armOne));
}

TEST_F(PartModelTest, SetConfigWidensRowsByTheTipSpreadAndReturnsToLevelZero) {
    auto [b, ctr] = Bracket();
    // Arm 0 points left and arm L right, so the tips lie 2 × stretch apart along x.
    for (int lv = 1; lv < 5; ++lv) {
        std::vector<std::int32_t>& angles =
            w.config->mowerConfig.zhiJiaAngleGroups[static_cast<size_t>(lv)].angles;
        angles.front() = -90;
        angles.back() = 90;
    }
    // Starting from level 3 makes the return to level 0 visible at the end.
    w.data().zhiJiaLv.Set(3);
    const auto table = ctr->RunSetConfig();
    ASSERT_EQ(table.size(), 5u);
    for (int d = 0; d < 5; ++d)
        EXPECT_FLOAT_EQ(table[0][static_cast<size_t>(d)], kWidths[d]) << "row 0 is the designer's";
    for (int l = 1; l < 5; ++l)
        for (int d = 0; d < 5; ++d) {
            // The tip lies one unit along the piece, so its distance from the arm equals the
            // stretch. Row 2 with blade 3 has a stretch of 0.6 + 0.8 + 0.3 = 1.7 and a cut of 2 ×
            // 1.7 + 3 = 6.4.
            const float stretch = 0.6f + 0.4f * static_cast<float>(l) + 0.1f * kWidths[d];
            EXPECT_NEAR(table[static_cast<size_t>(l)][static_cast<size_t>(d)], 2.0f * stretch + kWidths[d],
                        1e-4f)
                << "row " << l << ", blade " << d;
            // The calibration also stores its result in the configuration. Mind the order:
            // GetWeaponWidth takes the blade first, the table has the bracket row first.
            EXPECT_FLOAT_EQ(w.config->mowerConfig.GetWeaponWidth(d, l),
                            table[static_cast<size_t>(l)][static_cast<size_t>(d)]);
        }
    EXPECT_TRUE(b.arms[0]->activeSelf());
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(b.arms[static_cast<size_t>(i)]->activeSelf()) << "arm " << i;
}

TEST_F(PartModelTest, BracketLevelWithoutAngleGroupFailsInTheHandler) {
    auto [b, ctr] = Bracket();
    // Only the groups for levels 0 and 1 remain, so level 3 finds no angles.
    w.config->mowerConfig.zhiJiaAngleGroups.resize(2);
    eng::LogCapture log;
    w.data().zhiJiaLv.Set(3); // the property's event catches and logs the handler's error
    EXPECT_TRUE(log.Contains("zhijiaLv"));
}

// ---- Blades -----------------------------------------------------------------------------------

TEST_F(PartModelTest, BladeMeasuresTheCutWidthInTheWorldWhateverTheMountScale) {
    eng::Object& holder = w.rt.scene().Create("Holder");
    holder.transform().SetLocalScale(eng::Vec3(2.0f));
    holder.transform().SetLocalEulerAngles(eng::Vec3(0.0f, 45.0f, 0.0f));
    eng::Object& mount = w.rt.scene().Create("Mount", &holder.transform());
    // Scales of 2 and 0.5 make 1 in the world. A model corrected for the mount's own 0.5 alone
    // would come out twice too wide.
    mount.transform().SetLocalScale(eng::Vec3(0.5f));
    mount.AddComponent<game::DaoPianCtr>();
    for (int lv : {0, 3, 4}) {
        SCOPED_TRACE(lv);
        w.data().daoPianLv.Set(lv);
        w.rt.Frame(1.0f / 60.0f); // the old copy goes at the end of the frame
        ASSERT_EQ(mount.transform().childCount(), 1u);
        eng::Transform& copy = mount.transform().GetChild(0);
        const eng::Vec3 s = copy.lossyScale();
        EXPECT_NEAR(s.x, kWidths[lv], 1e-4f);
        EXPECT_NEAR(s.y, kWidths[lv], 1e-4f);
        EXPECT_NEAR(s.z, kWidths[lv], 1e-4f);
        EXPECT_NEAR(glm::length(copy.localPosition()), 0.0f, 1e-6f);
        // The template has a body but no earning component, so it must have been added to the
        // copy.
        EXPECT_NE(copy.object().GetComponent<game::DaoPianEarn>(), nullptr) << "the body earns";
    }
}

TEST_F(PartModelTest, WheelsStandStillAtSpeedZeroWhileBladesSpin) {
    eng::Object& blade = w.rt.scene().Create("BladeMount");
    blade.AddComponent<game::DaoPianCtr>();
    eng::Object& wheel = w.rt.scene().Create("WheelMount");
    wheel.AddComponent<game::LunZiCtr>();
    // The player object is asleep in this world, so a speed set by hand stays as it is.
    w.player->speed = 0.0f;
    for (int i = 0; i < 30; ++i)
        w.rt.Frame(1.0f / 60.0f);
    EXPECT_TRUE(SameRotation(wheel.transform().localRotation(), eng::IdentityQuat()));
    // Thirty frames are half a second, and 400 degrees per second make 200 degrees, whatever the
    // drive speed.
    EXPECT_TRUE(SameRotation(blade.transform().localRotation(), Yaw(400.0f * 0.5f)));

    w.player->speed = 0.5f; // 200 × 0.5 = 100 degrees per second about the wheel's own x axis
    for (int i = 0; i < 30; ++i)
        w.rt.Frame(1.0f / 60.0f);
    // Half a second at 100 degrees per second gives 50 degrees; the earlier half second at speed
    // zero added nothing.
    EXPECT_TRUE(
        SameRotation(wheel.transform().localRotation(), eng::QuatFromEuler(eng::Vec3(50.0f, 0.0f, 0.0f))));
}

TEST_F(PartModelTest, WheelOnTheRightSideIsTurnedRound) {
    // Only a mount strictly to the right is turned; x = 0 counts as not on the right.
    const struct {
        float x;
        bool turned;
    } cases[] = {{0.5f, true}, {-0.5f, false}, {0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        eng::Object& mount = w.rt.scene().Create("WheelMount");
        mount.transform().SetLocalPosition(eng::Vec3(c.x, 0.2f, 0.0f));
        mount.AddComponent<game::LunZiCtr>();
        // The model is there as soon as the component is added, without a frame in between.
        ASSERT_EQ(mount.transform().childCount(), 1u);
        const eng::Transform& copy = mount.transform().GetChild(0);
        EXPECT_TRUE(SameRotation(copy.localRotation(), c.turned ? Yaw(180.0f) : eng::IdentityQuat()));
        EXPECT_FLOAT_EQ(copy.localScale().x, 0.5f) << "the template's own scale is kept";
    }
}

TEST_F(PartModelTest, ModelSwapsReplaceTheOldModelAtTheEndOfTheFrame) {
    eng::Object& mount = w.rt.scene().Create("ThrusterMount");
    mount.AddComponent<game::TuiJinQiCtr>();
    ASSERT_EQ(mount.transform().childCount(), 1u);
    w.data().tuiJinQiLv.Set(2, false);
    EXPECT_EQ(mount.transform().childCount(), 2u) << "the old model stays until the frame ends";
    w.rt.Frame(1.0f / 60.0f);
    EXPECT_EQ(mount.transform().childCount(), 1u);
}

TEST_F(PartModelTest, EffectsReplayOnlyAfterTheStartUpFrames) {
    // All three controllers share this effect, so one counter records every replay.
    eng::Object& effect = w.rt.scene().Create("Effect");
    auto& counter = effect.AddComponent<mowertest::EnableCounter>();
    eng::Object& blade = w.rt.scene().Create("BladeMount");
    // The mount sleeps while its effect is assigned, so the controller has it when it starts.
    blade.SetActive(false);
    blade.AddComponent<game::DaoPianCtr>().effect = &effect;
    eng::Object& wheel = w.rt.scene().Create("WheelMount");
    wheel.SetActive(false);
    wheel.AddComponent<game::LunZiCtr>().effect = &effect;
    auto [b, bracket] = Bracket();
    bracket->effect = &effect;
    blade.SetActive(true);
    wheel.SetActive(true);
    // Starting the controllers may itself switch the effect on, so later counts are measured from
    // this value, not from zero.
    const int atStart = counter.count;

    w.gm->needEffect = false;
    w.data().daoPianLv.Set(1, false);
    w.data().lunTaiLv.Set(1, false);
    w.data().zhiJiaLv.Set(1, false);
    EXPECT_EQ(counter.count, atStart) << "no effects during the start-up frames";

    w.gm->needEffect = true;
    w.data().daoPianLv.Set(2, false);
    // The counter rises only on activation. An effect that is already active must be switched off
    // and on again to be counted.
    EXPECT_EQ(counter.count, atStart + 1);
    w.data().lunTaiLv.Set(2, false);
    EXPECT_EQ(counter.count, atStart + 2);
    w.data().zhiJiaLv.Set(2, false);
    EXPECT_EQ(counter.count, atStart + 3);
}

} // namespace
