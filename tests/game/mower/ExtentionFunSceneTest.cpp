// The scene helpers of ExtentionFun (kept with the mower's tests, their first users).
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/ExtentionFun.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using game::ExtentionFun;

TEST(ExtentionFunScene, ResetClearsTheLocalPose) {
    eng::Runtime rt;
    eng::Object& o = rt.scene().Create("O");
    // Position, rotation and scale all start away from their defaults, so any one that Reset
    // missed would show.
    o.transform().SetLocalPose(eng::Vec3(1, 2, 3), eng::QuatFromEuler(eng::Vec3(10, 20, 30)),
                               eng::Vec3(2, 3, 4));
    ExtentionFun::Reset(o.transform());
    EXPECT_EQ(o.transform().localPosition(), eng::Vec3(0.0f));
    EXPECT_EQ(o.transform().localScale(), eng::Vec3(1.0f));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1, not the components.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), eng::IdentityQuat())), 1.0f, 1e-6f);
}

TEST(ExtentionFunScene, ClearAllChildTakesTheChildrenAtTheEndOfTheFrameAndSparesNewOnes) {
    eng::Runtime rt;
    eng::Object& parent = rt.scene().Create("Parent");
    for (int i = 0; i < 3; ++i)
        rt.scene().Create("Old", &parent.transform());
    ExtentionFun::ClearAllChild(parent.transform());
    // Made after the call but before the frame ends. Only children present at the call may go, so
    // this one survives.
    eng::Object& fresh = rt.scene().Create("New", &parent.transform());
    EXPECT_EQ(parent.transform().childCount(), 4u) << "the old children still count until the frame ends";
    rt.Frame(1.0f / 60.0f);
    ASSERT_EQ(parent.transform().childCount(), 1u);
    EXPECT_EQ(&parent.transform().GetChild(0).object(), &fresh);
}

TEST(ExtentionFunScene, ScaleFromRenderIsTheLargestHorizontalExtentNeverBelowOne) {
    // The scale is the largest of x, z and 1: 4 by 6 gives 6, and 0.5 by 0.3 is raised to 1. In
    // the last case the height 9 is ignored and 3 wins.
    const struct {
        eng::Vec3 box;
        float scale;
    } cases[] = {{{0.5f, 0.2f, 0.3f}, 1.0f}, {{4.0f, 1.0f, 6.0f}, 6.0f}, {{3.0f, 9.0f, 2.0f}, 3.0f}};
    for (const auto& c : cases) {
        eng::Runtime rt;
        eng::Object& o = rt.scene().Create("Model");
        o.transform().SetLocalPosition(eng::Vec3(0.0f, 1.0f, 0.0f));
        // The mesh sits on a child, so the measurement has to look below the object it is given.
        auto& r = rt.scene().Create("Mesh", &o.transform()).AddComponent<eng::MeshRenderer>();
        r.shape.Edit().primitive = eng::MeshPrimitive::Box;
        r.shape.Edit().size = c.box;
        float y = 0.0f;
        EXPECT_EQ(ExtentionFun::GetScaleFromRender(&o, y), eng::Vec3(c.scale));
        // The returned y is the top of the mesh in the world, here 1 + 9 / 2 = 5.5 for the last
        // case.
        EXPECT_NEAR(y, 1.0f + c.box.y / 2.0f, 1e-5f);
    }
    float y = 0.0f;
    EXPECT_EQ(ExtentionFun::GetScaleFromRender(nullptr, y), eng::Vec3(1.0f));
    // With no object the top is minus infinity, which lies below every real height.
    EXPECT_TRUE(std::isinf(y) && y < 0.0f);
}

} // namespace
