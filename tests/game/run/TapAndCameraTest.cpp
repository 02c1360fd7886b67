// Taps that raise the tap bonus, the camera height lock at the rig's final stage with its backing
// away for a wide cut, and the money labels' fading near the top of the screen.
#include "engine/camera/FollowRig.h"
#include "game/run/ClickSpeedScale.h"
#include "game/run/CustomLockCameraY.h"
#include "game/run/MoneyLabelFade.h"
#include "tests/game/run/PlayWorld.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using playtest::PlayWorld;

// The list holds the bonus expected after each successive tap, so its length is also the number of
// taps.
struct TapCase {
    float lerp, from;
    std::vector<float> after;
};

// A tap moves the bonus from b to b + (5 - b) × lerp, with lerp limited to 0..1. At 0.3 from 0
// this gives 1.5, then 1.5 + 3.5 × 0.3 = 2.55, then 2.55 + 2.45 × 0.3 = 3.285. A negative lerp
// acts as 0 and leaves the bonus alone.
TEST(ClickSpeedScale, EachTapCoversAShareOfTheGapToTheMaximum) {
    const std::vector<TapCase> cases = {
        {0.3f, 0.0f, {1.5f, 2.55f, 3.285f}},
        {1.0f, 0.0f, {5.0f, 5.0f}},
        {0.0f, 2.0f, {2.0f}},
        {-0.5f, 2.0f, {2.0f}},
        {3.0f, 1.0f, {5.0f}}, // above 1 acts as 1
        {0.5f, 7.0f, {6.0f}}, // above the maximum it is pulled down
    };
    for (const TapCase& c : cases) {
        PlayWorld w;
        w.config->inputCtrConfig.clickLerp = c.lerp;
        w.Build();
        auto& tap = w.scene().Create("Ground").AddComponent<game::ClickSpeedScale>();
        // Set after Build, so that the case's own start value replaces the one the world begins
        // with.
        w.gm->clickSpeed = c.from;
        for (float expected : c.after) {
            tap.OnPointerClick(eng::PointerEventData{});
            EXPECT_NEAR(w.gm->clickSpeed, expected, 1e-4f) << "lerp " << c.lerp;
        }
    }
}

// The rig alone would put the camera at the target plus the offset, (3, 12, -8). The lock replaces
// only the height, so x and z still follow the target.
TEST(CustomLockCameraY, PinsTheHeightAtTheFinalStageOnly) {
    PlayWorld w;
    w.Build();
    eng::Object& target = w.scene().Create("Target");
    target.transform().SetPosition(eng::Vec3(3, 7, 2));
    eng::Object& rigObject = w.scene().Create("Rig");
    auto& rig = rigObject.AddComponent<eng::FollowRig>();
    rig.target = &target;
    rig.offset = eng::Vec3(0, 5, -10);
    auto& lock = rigObject.AddComponent<game::CustomLockCameraY>();
    EXPECT_FLOAT_EQ(lock.m_YPosition, 10.0f);
    lock.m_YPosition = 4.0f;
    w.Frames(2);
    const eng::Vec3 p = rigObject.transform().position();
    EXPECT_FLOAT_EQ(p.y, 4.0f);
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, -8.0f, 1e-4f);

    eng::CameraState state;
    state.position = eng::Vec3(1, 2, 3);
    // The earlier stages must pass the state through untouched, or later rig work would start from
    // an already pinned height.
    for (eng::RigStage stage : {eng::RigStage::Body, eng::RigStage::Aim, eng::RigStage::Noise}) {
        lock.PostStage(rig, stage, state, 0.1f);
        EXPECT_FLOAT_EQ(state.position.y, 2.0f);
    }
}

// The distance is (width - m_BaseWidth) × m_BackPerWidth and never below 0. Blade 4 with bracket 4
// is 3.8 wide, so (3.8 - 1.5) × 2 = 4.6; blade 1 is exactly 1.5 wide and gives 0.
TEST(CustomLockCameraY, BacksAwayAlongTheViewAsTheCutWidens) {
    PlayWorld w;
    w.Build();
    eng::Object& rigObject = w.scene().Create("Rig");
    auto& rig = rigObject.AddComponent<eng::FollowRig>();
    auto& lock = rigObject.AddComponent<game::CustomLockCameraY>();
    lock.m_YPosition = 8.0f;
    lock.m_BaseWidth = 1.5f;
    lock.m_BackPerWidth = 2.0f;
    const eng::Quat pitch = eng::QuatFromEuler(eng::Vec3(58.0f, 0.0f, 0.0f));
    const eng::Vec3 forward = pitch * eng::Vec3(0.0f, 0.0f, 1.0f);
    struct Case {
        std::int32_t blade, bracket;
        float back; // the test world's widths are 1.0 + 0.5 * blade + 0.2 * bracket
    };
    for (const Case& c : {Case{0, 0, 0.0f}, Case{1, 0, 0.0f}, Case{2, 0, 1.0f}, Case{4, 4, 4.6f}}) {
        w.data().daoPianLv.Set(c.blade);
        w.data().zhiJiaLv.Set(c.bracket);
        eng::CameraState state;
        state.position = eng::Vec3(1, 3, -7);
        state.rotation = pitch;
        // Damping is still at its default here, and one step of 0.1 s reaches the full distance.
        lock.PostStage(rig, eng::RigStage::Finalize, state, 0.1f);
        // The height is pinned to 8 first, whatever came in, and the camera then backs away along
        // its view from there. With a pitched view it therefore does not end at height 8.
        const eng::Vec3 expected = eng::Vec3(1, 8, -7) - forward * c.back;
        EXPECT_NEAR(lock.backDistance(), c.back, 1e-4f) << c.blade << "/" << c.bracket;
        EXPECT_NEAR(glm::length(state.position - expected), 0.0f, 1e-4f) << c.blade << "/" << c.bracket;
    }
    EXPECT_FLOAT_EQ(lock.BackFor(std::nanf("")), 0.0f) << "a broken width leaves the camera alone";

    lock.m_BackDamping = 0.5f; // eased: one step of 0.5 s covers 1 - e^-1 of the way back down
    // Width 1.0 is below the base, so the goal is 0, while the last case left the distance at 4.6.
    // After the step 4.6 × e^-1, about 1.69, remains.
    w.data().daoPianLv.Set(0);
    w.data().zhiJiaLv.Set(0);
    eng::CameraState state;
    state.rotation = pitch;
    lock.PostStage(rig, eng::RigStage::Finalize, state, 0.5f);
    EXPECT_NEAR(lock.backDistance(), 4.6f * std::exp(-1.0f), 1e-3f);
}

TEST(MoneyLabelFade, FullBelowTheBandGoneAboveItAndLinearBetween) {
    game::MoneyLabelFade fade;
    fade.fadeStart = 0.7f;
    fade.fadeEnd = 0.8f;
    const std::vector<std::pair<float, float>> heightAndOpacity = {
        {0.0f, 1.0f}, {0.7f, 1.0f},  {0.75f, 0.5f},        {0.8f, 0.0f},
        {1.2f, 0.0f}, {-0.5f, 1.0f}, {std::nanf(""), 1.0f}};
    for (const auto& [height, opacity] : heightAndOpacity)
        EXPECT_NEAR(fade.OpacityAt(height), opacity, 1e-5f) << "height " << height;
    fade.fadeEnd = 0.6f; // an inverted band cuts off at its start instead of dividing by it
    EXPECT_FLOAT_EQ(fade.OpacityAt(0.65f), 1.0f);
    EXPECT_FLOAT_EQ(fade.OpacityAt(0.75f), 0.0f);
}

} // namespace
