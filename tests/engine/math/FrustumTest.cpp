// The view volume's planes: boxes in view, beside it, behind the camera and beyond its far plane.
#include "engine/math/Frustum.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

struct FrustumCase {
    const char* name;
    Aabb box;
    bool seen;
};

class FrustumTest : public ::testing::TestWithParam<FrustumCase> {};

TEST_P(FrustumTest, KeepsWhatTheCameraCanSee) {
    // A camera at the origin looking down -z, 90 degrees wide, seeing from 0.1 to 100.
    const Mat4 viewProj = glm::perspectiveRH_NO(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    EXPECT_EQ(Frustum(viewProj).Intersects(GetParam().box), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FrustumTest,
    ::testing::Values(FrustumCase{"InFront", {{-1, -1, -11}, {1, 1, -9}}, true},
                      FrustumCase{"StraddlingTheLeftEdge", {{-12, -1, -11}, {-9, 1, -9}}, true},
                      FrustumCase{"WhollyLeft", {{-30, -1, -11}, {-12, 1, -9}}, false},
                      FrustumCase{"Above", {{-1, 12, -11}, {1, 14, -9}}, false},
                      FrustumCase{"BehindTheCamera", {{-1, -1, 1}, {1, 1, 3}}, false},
                      FrustumCase{"BeyondTheFarPlane", {{-1, -1, -130}, {1, 1, -110}}, false},
                      FrustumCase{"AroundTheCamera", {{-5, -5, -5}, {5, 5, 5}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrustumTest, FollowsTheCameraThroughItsViewMatrix) {
    // The same camera moved 50 along +x: the box at the origin's front is now beside it.
    const Mat4 proj = glm::perspectiveRH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    const Mat4 view = glm::lookAtRH(Vec3(50, 0, 0), Vec3(50, 0, -1), Vec3(0, 1, 0));
    const Frustum f(proj * view);
    EXPECT_FALSE(f.Intersects({{-1, -1, -11}, {1, 1, -9}}));
    EXPECT_TRUE(f.Intersects({{49, -1, -11}, {51, 1, -9}}));
}

} // namespace
} // namespace eng::test
