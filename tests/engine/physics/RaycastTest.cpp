/*
 * Casts rays into a small world of placed shapes and checks which volume is hit, how far away and
 * where. The table-driven part puts one shape in a fresh world per row and compares the distance
 * with a value worked out by hand. The later tests fill one world with several volumes and check
 * that the nearest one wins, subject to enabling, a filter and a maximum distance. Malformed rays
 * must throw, while a ray that merely reaches nothing returns an empty result.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>

using namespace eng;

namespace {

Mat4 At(Vec3 position, Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    return ComposeTRS(position, QuatFromEuler(euler), scale);
}

constexpr float kFar = std::numeric_limits<float>::infinity();

// One row of the table. The ray's direction need not have unit length, and `expected` is in world
// units from its origin.
struct RayCase {
    std::string name;
    Shape shape;
    Mat4 world;
    Ray ray;
    float expected; // negative: no hit
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the row's name.
std::ostream& operator<<(std::ostream& os, const RayCase& c) {
    return os << c.name;
}

class RayTable : public ::testing::TestWithParam<RayCase> {};

// A row that expects a miss returns early, because the later checks read the hit.
TEST_P(RayTable, HitsAtTheEntryPoint) {
    const RayCase& c = GetParam();
    PhysicsWorld world;
    const VolumeId id = world.Add(c.shape, c.world, 77, true);
    const auto hit = world.Raycast(c.ray, kFar);
    if (c.expected < 0.0f) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, id);
    EXPECT_EQ(hit->user, 77u);
    EXPECT_NEAR(hit->distance, c.expected, 1e-4f);
    // Distance is measured along the unit direction: a ray of (0, -5, 0) from y = 10 must report
    // 9.5 to a face at y = 0.5, not 1.9.
    const Vec3 dir = glm::normalize(c.ray.direction);
    const Vec3 expectedPoint = c.ray.origin + dir * c.expected;
    EXPECT_NEAR(glm::distance(hit->point, expectedPoint), 0.0f, 1e-4f);
}

const Vec3 kDown(0, -1, 0);

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayTable,
    ::testing::Values(RayCase{"BoxFromAbove", Box{Vec3(0.0f), Vec3(1.0f)}, At({0, 0, 0}),
                              Ray{{0.2f, 10, 0.3f}, kDown}, 9.5f},
                      RayCase{"BoxMissed", Box{Vec3(0.0f), Vec3(1.0f)}, At({0, 0, 0}),
                              Ray{{0.6f, 10, 0}, kDown}, -1.0f},
                      RayCase{"BoxBehindOrigin", Box{Vec3(0.0f), Vec3(1.0f)}, At({0, 0, 0}),
                              Ray{{0, -10, 0}, kDown}, -1.0f},
                      RayCase{"BoxScaledAndOffset", Box{Vec3(0, 1, 0), Vec3(1.0f)},
                              At({0, 0, 0}, {}, {1, 4, 1}), Ray{{0, 10, 0}, kDown}, 4.0f},
                      RayCase{"BoxRotatedOntoItsEdge", Box{Vec3(0.0f), Vec3(1.0f)}, At({0, 0, 0}, {0, 0, 45}),
                              Ray{{0, 10, 0}, kDown}, 10.0f - 0.70710678f},
                      RayCase{"UnnormalisedDirection", Box{Vec3(0.0f), Vec3(1.0f)}, At({0, 0, 0}),
                              Ray{{0, 10, 0}, {0, -5, 0}}, 9.5f},
                      RayCase{"SphereScaled", Sphere{Vec3(0.0f), 0.5f}, At({0, 0, 0}, {}, {1, 1, 2}),
                              Ray{{10, 0, 0}, {-1, 0, 0}}, 9.0f},
                      RayCase{"CapsuleSide", Capsule{Vec3(0.0f), 0.5f, 4.0f, 1}, At({0, 0, 0}),
                              Ray{{10, 1.2f, 0}, {-1, 0, 0}}, 9.5f},
                      RayCase{"CapsuleCap", Capsule{Vec3(0.0f), 0.5f, 4.0f, 1}, At({0, 0, 0}),
                              Ray{{0, 10, 0}, kDown}, 8.0f},
                      RayCase{"CapsuleAlongItsAxisOffCentre", Capsule{Vec3(0.0f), 0.5f, 4.0f, 1},
                              At({0, 0, 0}), Ray{{0.3f, 10, 0}, kDown}, 10.0f - (1.5f + 0.4f)},
                      RayCase{"OriginInsideIsNoHit", Box{Vec3(0.0f), Vec3(4.0f)}, At({0, 0, 0}),
                              Ray{{0, 0, 0}, kDown}, -1.0f}),
    [](const auto& info) { return info.param.name; });

TEST(Raycast, NearestEnabledAcceptedVolumeWins) {
    PhysicsWorld world;
    const Box slab{Vec3(0.0f), Vec3(2, 0.2f, 2)};
    const VolumeId top = world.Add(slab, At({0, 3, 0}), 1, true);
    const VolumeId middle = world.Add(slab, At({0, 2, 0}), 2, true);
    const VolumeId bottom = world.Add(slab, At({0, 1, 0}), 3, true);
    const Ray ray{{0, 10, 0}, kDown};
    EXPECT_EQ(world.Raycast(ray, kFar)->id, top);
    world.SetEnabled(top, false);
    EXPECT_EQ(world.Raycast(ray, kFar)->id, middle);
    // The filter returns true to accept a volume; refusing the middle slab lets the ray go on to
    // the bottom one, whose upper face is at 1.1, hence 8.9.
    const auto hit = world.Raycast(ray, kFar, [](VolumeId, uint64_t user) { return user != 2; });
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, bottom);
    EXPECT_NEAR(hit->distance, 8.9f, 1e-4f);
    // Within reach of nothing.
    EXPECT_FALSE(world.Raycast(ray, 7.5f).has_value());
    // A moved volume is found where it now is, before any step.
    world.SetWorld(bottom, At({0, 9, 0}));
    EXPECT_EQ(world.Raycast(ray, kFar)->id, bottom);
}

TEST(Raycast, PicksTheTuftUnderAPointerAmongThousands) {
    PhysicsWorld world;
    const Box tuft{Vec3(0.0f), Vec3(0.3f)};
    for (int x = 0; x < 100; ++x)
        for (int z = 0; z < 100; ++z)
            world.Add(tuft, At({static_cast<float>(x), 0, static_cast<float>(z)}), x * 100 + z, true);
    world.Add(Box{Vec3(0.0f), Vec3(200, 0.1f, 200)}, At({50, -1, 50}), 99999, true);
    // From a camera up and to the side, aimed at the tuft at (37, 0, 61).
    const Vec3 eye(-20, 30, -10);
    // The aim point is the centre of the tuft's upper face, so the descending ray is above all
    // other tufts until it arrives.
    const Ray ray{eye, glm::normalize(Vec3(37, 0.15f, 61) - eye)};
    const auto hit = world.Raycast(ray, kFar);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->user, 37u * 100 + 61);
    EXPECT_NEAR(hit->point.y, 0.15f, 1e-3f);
    // Aimed between tufts, the ground behind them is hit.
    const Ray gap{eye, glm::normalize(Vec3(37.5f, -0.95f, 61.5f) - eye)};
    const auto ground = world.Raycast(gap, kFar);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->user, 99999u);
}

TEST(Raycast, BadRaysAreRefusedByName) {
    PhysicsWorld world;
    world.Add(Box{}, At({0, 0, 0}), 1, true);
    // Caught by hand because the message is checked too: it has to mention the ray.
    try {
        world.Raycast(Ray{{0, 5, 0}, {0, 0, 0}}, kFar);
        FAIL() << "zero direction accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("ray"), std::string::npos);
    }
    EXPECT_THROW(world.Raycast(Ray{{0, std::nanf(""), 0}, kDown}, kFar), std::invalid_argument);
    EXPECT_THROW(world.Raycast(Ray{{0, 5, 0}, kDown}, std::nanf("")), std::invalid_argument);
    // A negative reach is valid input that finds nothing, unlike NaN, which throws.
    EXPECT_FALSE(world.Raycast(Ray{{0, 5, 0}, kDown}, -1.0f).has_value());
}

} // namespace
