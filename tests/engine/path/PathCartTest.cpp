/*
 * Drives a cart along a smooth path inside a real Runtime and checks where its object ends up in
 * the world. Each rt.Frame moves the cart's position on by speed times step, and the path turns
 * that distance into a place and a facing, seen through the path object's own transform. The path
 * keeps its measured length until InvalidateDistances is called, so edits to the waypoints need
 * that call.
 */
#include "engine/path/PathCart.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

using eng::Vec3;

struct PathCartTest : ::testing::Test {
    eng::Runtime rt;
    eng::PathCartSystem carts;
    // The comma operator runs Install and then yields true, which makes it a member initialiser.
    // Members are set up in the order they are declared, so this line must stay after `rt` and
    // `carts` and before `cart`.
    bool installed = (eng::PathCartSystem::Install(rt, carts), true); // before any cart wakes
    eng::Object& pathObject = rt.scene().Create("path");
    eng::SmoothPath& path = pathObject.AddComponent<eng::SmoothPath>();
    eng::Object& mower = rt.scene().Create("mower");
    eng::PathCart& cart = mower.AddComponent<eng::PathCart>();

    PathCartTest() {
        // The step equals the frame time used in the tests, so one frame moves the cart 4 * 0.1 =
        // 0.4.
        rt.SetFixedStep(0.1f);
        path.waypoints = {{Vec3(0, 0, 0), 0}, {Vec3(0, 0, 10), 0}};
        path.InvalidateDistances();
        cart.SetPath(&path);
        cart.speed = 4.0f;
    }
};

TEST_F(PathCartTest, MovesAlongThePathInWorldSpaceAndStopsAtTheEnd) {
    pathObject.transform().SetPosition(Vec3(5, 0, 0));
    pathObject.transform().SetEulerAngles(Vec3(0, 90, 0)); // the path's +z runs along world +x
    rt.Frame(0.1f);
    EXPECT_NEAR(cart.position, 0.4f, 1e-5f);
    EXPECT_NEAR(mower.transform().position().x, 5.4f, 1e-4f);
    EXPECT_NEAR(mower.transform().forward().x, 1.0f, 1e-4f) << "faces along the path";
    // With the first frame that makes 41 steps, enough for 16.4 units on a path of 10. The cart
    // must stop at the end, which lies at x = 5 + 10 = 15.
    for (int i = 0; i < 40; ++i)
        rt.Frame(0.1f);
    EXPECT_FLOAT_EQ(cart.position, path.PathLength());
    EXPECT_NEAR(mower.transform().position().x, 15.0f, 1e-3f);
}

TEST_F(PathCartTest, DisabledCartStaysAndEditedWaypointsTakeEffectAfterInvalidation) {
    cart.SetEnabled(false);
    rt.Frame(0.1f);
    EXPECT_FLOAT_EQ(cart.position, 0.0f);
    EXPECT_NEAR(path.PathLength(), 10.0f, 1e-4f);
    path.waypoints[1].position = Vec3(0, 0, 20);
    EXPECT_NEAR(path.PathLength(), 10.0f, 1e-4f) << "cached until invalidated";
    path.InvalidateDistances();
    EXPECT_NEAR(path.PathLength(), 20.0f, 1e-4f);
    cart.SetEnabled(true);
    rt.Frame(0.1f);
    // One step's worth and not two: the frame spent disabled is not made up for later.
    EXPECT_NEAR(cart.position, 0.4f, 1e-5f);
}

} // namespace
