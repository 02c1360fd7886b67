// Taps that raise the tap bonus, and the camera height lock at the rig's final stage.
#include "engine/camera/FollowRig.h"
#include "game/run/ClickSpeedScale.h"
#include "game/run/CustomLockCameraY.h"
#include "tests/game/run/PlayWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using playtest::PlayWorld;

struct TapCase {
    float lerp, from;
    std::vector<float> after;
};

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
        w.gm->clickSpeed = c.from;
        for (float expected : c.after) {
            tap.OnPointerClick(eng::PointerEventData{});
            EXPECT_NEAR(w.gm->clickSpeed, expected, 1e-4f) << "lerp " << c.lerp;
        }
    }
}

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
    for (eng::RigStage stage : {eng::RigStage::Body, eng::RigStage::Aim, eng::RigStage::Noise}) {
        lock.PostStage(rig, stage, state, 0.1f);
        EXPECT_FLOAT_EQ(state.position.y, 2.0f);
    }
}

} // namespace
