// Turn markers (activity and recorded width) and the end markers that finish the field.
#include "game/run/GameEndCheck.h"
#include "tests/game/run/PlayWorld.h"

#include <gtest/gtest.h>

namespace {

using playtest::PlayWorld;

// The swap made by Change and the recorded widths both have to be undone by a field reset, or the
// next run would begin with the wrong marker waiting.
TEST(TurnTriggerCtr, ResetRestoresStartActivityAndTheCurrentWidth) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    EXPECT_TRUE(w.turnFar->object().activeSelf());
    EXPECT_FALSE(w.turnNear->object().activeSelf());
    w.turnFar->Change();
    EXPECT_FALSE(w.turnFar->object().activeSelf()) << "a touched marker cannot turn the mower again";
    EXPECT_TRUE(w.turnNear->object().activeSelf());

    // Blade level 1 is 1.5 wide. The markers take the new width during the reset, which needs both
    // end reports.
    w.data().daoPianLv.Set(1);
    w.gm->SetEndCheck(1);
    w.gm->SetEndCheck(2);
    EXPECT_TRUE(w.turnFar->object().activeSelf());
    EXPECT_FALSE(w.turnNear->object().activeSelf());
    EXPECT_FLOAT_EQ(w.turnFar->weaponWidth, 1.5f);
    EXPECT_FLOAT_EQ(w.turnNear->weaponWidth, 1.5f);
}

TEST(GameEndCheck, OnlyBladesReportTheirMarker) {
    PlayWorld w;
    w.Build();
    w.Frames(1);
    int resets = 0;
    // Counts the resets themselves, so the test can tell a recorded marker from a finished field.
    w.gm->reloadGameEvent.Add([&resets] { ++resets; });
    auto& first = w.scene().Create("EndCheck1").AddComponent<game::GameEndCheck>();
    auto& second = w.scene().Create("EndCheck2").AddComponent<game::GameEndCheck>();
    first.index = 1;
    second.index = 2;
    eng::TriggerVolume& checkpointLike = w.Volume("Untagged", eng::Vec3(0));
    eng::TriggerVolume& blade = w.Volume("Weapon", eng::Vec3(0));

    first.OnTriggerEnter(checkpointLike);
    second.OnTriggerEnter(checkpointLike);
    EXPECT_FALSE(w.gm->endCheck1);
    EXPECT_FALSE(w.gm->endCheck2);

    // The same marker reporting twice still counts as one, so the field is not finished until the
    // second marker has been reached as well.
    first.OnTriggerEnter(blade);
    first.OnTriggerEnter(blade);
    EXPECT_TRUE(w.gm->endCheck1);
    EXPECT_EQ(resets, 0);
    second.OnTriggerEnter(blade);
    EXPECT_EQ(resets, 1);
}

} // namespace
