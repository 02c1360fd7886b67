// The turn-around tool run from the designer's view, as a designer shapes a turn-around: M to the
// third marker, the arrows to pull it further out past the lawn's end, T to lay the lane path
// again; the lane path's loop between the first two lanes then runs through the marker where it
// went, and no longer where it turned before.
#include "engine/camera/PoseOverride.h"
#include "engine/input/KeyCodes.h"
#include "game/run/DoolTrackPathCtr.h"
#include "tests/e2e/render/DesignerRender.h"

#include <cmath>

namespace render::test {
namespace {

class TurnAroundRender : public DesignerRender {
protected:
    void SetUp() override {
        GameRender::SetUp();
        if (IsSkipped()) return;
        StartInDesignerView("run 2");
        // The free camera over the far end of the first two lanes, looking up them.
        const eng::Vec3 end =
            eng::TransformPoint(Find("LanePath").transform().localToWorldMatrix(), Builder().points.at(3));
        designer->SetOrbit(eng::OrbitCamera(end + eng::Vec3(1.0f, 0.0f, 0.0f), 0.0f, 60.0f, 12.0f));
    }

    const game::DoolTrackPathCtr& Builder() { return *scene().FindObjectOfType<game::DoolTrackPathCtr>(); }

    /// Where the lane path's point `local` (its own space) lands in the free camera's picture.
    eng::Vec3 Seen(const eng::Vec3& local) {
        const eng::PoseOverride lent(&Find("MainCamera").transform(), designer->orbit()->Pose());
        return ProjectLocal(Find("LanePath"), local);
    }

    /// Whether the lane path's white is drawn within three pixels of the screen point `at`.
    bool WhiteAt(const eng::Vec3& at) { return picture.Count(Around(at, 3), LaneColour).first > 0; }
};

TEST_F(TurnAroundRender, AMarkerPulledOutAndAppliedTakesTheLoopAsFarAsItWent) {
    const std::vector<eng::Vec3> before = Builder().points;
    const eng::Vec3 laneEnd = before.at(3);
    const eng::Vec3 apex = before.at(6); // the third offset, where the loop turns
    Draw();
    const eng::Vec3 oldApex = Seen(apex);
    EXPECT_TRUE(WhiteAt(oldApex)) << "the loop turns at the third offset";

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(designer->Key('M'));
    ASSERT_NE(designer->picked(), nullptr);
    EXPECT_EQ(designer->picked()->name(), "Marker_3");
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(designer->Key(eng::kKeyUp)); // 1.5 further out, 0.1 a press
    ASSERT_TRUE(designer->Key('T'));
    Draw();
    Shot("TurnAroundApplied");

    // The lane path laid again: the loop's third point 1.5 further past the lane's end, the rest
    // where it was.
    const std::vector<eng::Vec3>& after = Builder().points;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NEAR(after[6].z - laneEnd.z, apex.z - laneEnd.z + 1.5f, 1e-3f);
    EXPECT_NEAR(after[6].x, apex.x, 1e-4f);
    for (std::size_t i : {5u, 7u, 8u})
        EXPECT_NEAR(glm::distance(after[i], before[i]), 0.0f, 1e-4f) << "point " << i;

    const eng::Vec3 newApex = Seen(after[6]);
    EXPECT_GT(newApex.y, oldApex.y + 20.0f) << "further out is higher up the picture";
    EXPECT_TRUE(WhiteAt(newApex)) << "the loop drawn as far as the marker went";
    EXPECT_FALSE(WhiteAt(oldApex)) << "and no longer where it turned before";
}

} // namespace
} // namespace render::test
