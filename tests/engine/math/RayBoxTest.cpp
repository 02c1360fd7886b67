// Where a ray enters a box: from outside on each side, along a face, missing it, behind the
// origin, from inside it, on a flat box and on values that are not numbers.
#include "engine/math/RayBox.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace eng::test {
namespace {

// Placed in one coordinate of an origin or of a box corner; both cases expect no entry at all
// rather than a NaN distance.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct RayBoxCase {
    // Becomes the suffix of the test's name through the generator below, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    Ray ray;
    Aabb box;
    // Counted in lengths of the ray's direction, not in world units: from z = -5 to the face at z
    // = -1 is 4 for direction (0, 0, 1) but 2 for (0, 0, 2). Empty when no entry lies ahead, which
    // includes starting inside.
    std::optional<float> enters;
};

class RayBoxCases : public ::testing::TestWithParam<RayBoxCase> {};

TEST_P(RayBoxCases, EntersWhereTheSlabsOverlap) {
    const RayBoxCase& c = GetParam();
    const std::optional<float> t = RayEntersBox(c.ray, c.box);
    // Fatal on purpose: going on after a mismatch could dereference an empty `c.enters` below.
    ASSERT_EQ(t.has_value(), c.enters.has_value());
    if (t) {
        // The slanted case needs the tolerance: 2 units along x at 0.70710678 per unit of t gives
        // about 2.828427, which floats only approximate.
        EXPECT_NEAR(*t, *c.enters, 1e-5f);
    }
}

const Aabb kUnit{Vec3(-1.0f), Vec3(1.0f)};

// The boundaries are part of the contract: a parallel ray lying in the face y = 1 enters, while
// one at y = 1.5 misses. A box of zero height is still hit, but one with min above max never is.
INSTANTIATE_TEST_SUITE_P(
    Rays, RayBoxCases,
    ::testing::Values(
        RayBoxCase{"StraightOnAlongZ", {Vec3(0, 0, -5), Vec3(0, 0, 1)}, kUnit, 4.0f},
        RayBoxCase{"FromAboveDown", {Vec3(0.5f, 10, 0.5f), Vec3(0, -1, 0)}, kUnit, 9.0f},
        RayBoxCase{"SlantedThroughACorner",
                   {Vec3(-3, -3, 0), Vec3(0.70710678f, 0.70710678f, 0)},
                   kUnit,
                   2.82842712f},
        RayBoxCase{
            "ADirectionNotOfUnitLengthCountsInItsOwnUnits", {Vec3(0, 0, -5), Vec3(0, 0, 2)}, kUnit, 2.0f},
        RayBoxCase{"PassingBeside", {Vec3(2, 0, -5), Vec3(0, 0, 1)}, kUnit, std::nullopt},
        RayBoxCase{"ParallelOutsideASlab", {Vec3(0, 1.5f, -5), Vec3(0, 0, 1)}, kUnit, std::nullopt},
        RayBoxCase{"GrazingAFace", {Vec3(0, 1, -5), Vec3(0, 0, 1)}, kUnit, 4.0f},
        RayBoxCase{"TheBoxBehindTheOrigin", {Vec3(0, 0, 5), Vec3(0, 0, 1)}, kUnit, std::nullopt},
        RayBoxCase{"StartingInside", {Vec3(0, 0, 0), Vec3(0, 0, 1)}, kUnit, std::nullopt},
        RayBoxCase{"AFlatBoxOnTheGround",
                   {Vec3(0, 5, 0), Vec3(0, -1, 0)},
                   Aabb{Vec3(-2, 0, -2), Vec3(2, 0, 2)},
                   5.0f},
        RayBoxCase{"AZeroDirectionOutside", {Vec3(0, 0, -5), Vec3(0, 0, 0)}, kUnit, std::nullopt},
        RayBoxCase{"AnOriginNotANumber", {Vec3(kNaN, 0, -5), Vec3(0, 0, 1)}, kUnit, std::nullopt},
        RayBoxCase{"ABoxNotANumber",
                   {Vec3(0, 0, -5), Vec3(0, 0, 1)},
                   Aabb{Vec3(-1, kNaN, -1), Vec3(1)},
                   std::nullopt},
        RayBoxCase{
            "ABoxTurnedInsideOut", {Vec3(0, 0, -5), Vec3(0, 0, 1)}, Aabb{Vec3(1), Vec3(-1)}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace eng::test
