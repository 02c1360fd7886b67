// Work added to the frame's stages: it runs in stage order until it is taken out again, from
// outside a frame, from other work of the same frame or from itself.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::FrameStage;
using eng::Runtime;
using eng::StageWorkId;

struct StageWorkTest : ::testing::Test {
    Runtime rt;
    std::vector<std::string> ran;

    StageWorkId Add(FrameStage stage, std::string name) {
        return rt.AddStageWork(stage, [this, name] { ran.push_back(name); });
    }
    /// The work that ran in one frame.
    std::vector<std::string> Frame() {
        ran.clear();
        rt.Frame(1.0f / 60.0f);
        return ran;
    }
};

using Names = std::vector<std::string>;

TEST_F(StageWorkTest, RemovedWorkRunsNoMoreAndTheRestKeepsItsOrder) {
    const StageWorkId tweensA = Add(FrameStage::Tweens, "tweens a");
    Add(FrameStage::Tweens, "tweens b");
    const StageWorkId rig = Add(FrameStage::CameraRig, "rig");
    Add(FrameStage::Carts, "carts");
    EXPECT_TRUE(tweensA && rig);
    EXPECT_NE(tweensA.value, rig.value);
    EXPECT_EQ(Frame(), (Names{"carts", "tweens a", "tweens b", "rig"}));

    rt.RemoveStageWork(tweensA);
    EXPECT_EQ(Frame(), (Names{"carts", "tweens b", "rig"}));
    // Removing again, or the id of no work, changes nothing.
    rt.RemoveStageWork(tweensA);
    rt.RemoveStageWork(StageWorkId{});
    EXPECT_EQ(Frame(), (Names{"carts", "tweens b", "rig"}));
    // Work added after a removal runs after what stayed.
    Add(FrameStage::Tweens, "tweens c");
    EXPECT_EQ(Frame(), (Names{"carts", "tweens b", "tweens c", "rig"}));
}

TEST_F(StageWorkTest, WorkRemovedDuringAFrameStopsAtOnceEvenByItself) {
    StageWorkId self, later;
    // Removes itself while it runs, and the camera rig's work of this very frame.
    self = rt.AddStageWork(FrameStage::Tweens, [&] {
        ran.push_back("self");
        rt.RemoveStageWork(self);
        rt.RemoveStageWork(later);
    });
    later = Add(FrameStage::CameraRig, "later");
    Add(FrameStage::CameraRig, "stays");
    EXPECT_EQ(Frame(), (Names{"self", "stays"}));
    EXPECT_EQ(Frame(), (Names{"stays"}));
}

TEST_F(StageWorkTest, RepeatedAddsAndRemovesLeaveNothingBehind) {
    // What a behaviour does that adds work when it starts and takes it out when it goes, taken
    // out from outside a frame and from inside one.
    const std::size_t before = rt.StageWorkCount(FrameStage::CameraRig);
    for (int i = 0; i < 100; ++i) {
        const StageWorkId id = Add(FrameStage::CameraRig, "passing");
        Frame();
        rt.RemoveStageWork(id);
        const StageWorkId inFrame = Add(FrameStage::CameraRig, "passing");
        const StageWorkId remover =
            rt.AddStageWork(FrameStage::Tweens, [this, inFrame] { rt.RemoveStageWork(inFrame); });
        EXPECT_EQ(Frame(), Names{});
        rt.RemoveStageWork(remover);
    }
    EXPECT_EQ(rt.StageWorkCount(FrameStage::CameraRig), before);
    EXPECT_EQ(rt.StageWorkCount(FrameStage::Tweens), 0u);
    Add(FrameStage::CameraRig, "last");
    EXPECT_EQ(Frame(), (Names{"last"}));
}

TEST_F(StageWorkTest, WorkAddedToTheRunningStageRunsInThatStage) {
    bool added = false;
    rt.AddStageWork(FrameStage::Tweens, [&] {
        ran.push_back("adder");
        if (!added) {
            added = true;
            Add(FrameStage::Tweens, "added");
        }
    });
    EXPECT_EQ(Frame(), (Names{"adder", "added"}));
    EXPECT_EQ(Frame(), (Names{"adder", "added"}));
}

} // namespace

TEST_F(StageWorkTest, WorkThatThrowsAnythingIsLoggedAndTheFrameGoesOn) {
    // Not every throw is a std::exception: a thrown number must not end the game either.
    rt.AddStageWork(FrameStage::Carts, [] { throw 42; });
    rt.AddStageWork(FrameStage::Tweens, [] { throw std::runtime_error("tween fault"); });
    Add(FrameStage::CameraRig, "rig");
    eng::LogCapture log;
    EXPECT_EQ(Frame(), (Names{"rig"}));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "frame stage carts failed: an unknown exception"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "frame stage tweens failed: tween fault"), 1);
}
