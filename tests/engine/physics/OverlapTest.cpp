#include "engine/physics/Overlap.h"

#include "engine/physics/Gjk.h"
#include "engine/physics/PosedShape.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <variant>

using namespace eng;

namespace {

// Angles are in degrees, and the defaults leave the shape unturned and unscaled. One such matrix
// never shears; a shear needs two multiplied together, as the Pose tests do.
Mat4 At(Vec3 position, Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    return ComposeTRS(position, QuatFromEuler(euler), scale);
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters and digits.
struct OverlapCase {
    std::string name;
    Shape a;
    Mat4 worldA;
    Shape b;
    Mat4 worldB;
    bool expected;
};

// GoogleTest prints a failing parameter through this operator. It must stay in the namespace of
// OverlapCase to be found.
std::ostream& operator<<(std::ostream& os, const OverlapCase& c) {
    return os << c.name;
}

class OverlapTable : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTable, AgreesBothWays) {
    const OverlapCase& c = GetParam();
    const PosedShape a = Pose(c.a, c.worldA);
    const PosedShape b = Pose(c.b, c.worldB);
    EXPECT_EQ(Overlaps(a, b), c.expected);
    EXPECT_EQ(Overlaps(b, a), c.expected);
    // A shape that stays put sweeps to exactly its overlap.
    EXPECT_EQ(SweptOverlaps(c.a, c.worldA, c.worldA, c.b, c.worldB, c.worldB), c.expected);
}

// Sizes are full widths, so this box reaches 0.5 from its centre along each axis.
const Box kUnitBox{Vec3(0.0f), Vec3(1.0f)};
const Sphere kHalfSphere{Vec3(0.0f), 0.5f};

INSTANTIATE_TEST_SUITE_P(
    Pairs, OverlapTable,
    ::testing::Values(
        OverlapCase{"SphereSphereTouching", kHalfSphere, At({0, 0, 0}), kHalfSphere, At({0.999f, 0, 0}),
                    true},
        OverlapCase{"SphereSphereApart", kHalfSphere, At({0, 0, 0}), kHalfSphere, At({1.01f, 0, 0}), false},
        OverlapCase{"SphereScaledByLargestAxis", kHalfSphere, At({0, 0, 0}, {}, {1, 3, 1}), kHalfSphere,
                    At({1.9f, 0, 0}), true},
        OverlapCase{"SphereOffsetCentreFollowsMatrix", Sphere{Vec3(2, 0, 0), 0.5f}, At({0, 0, 0}, {0, 90, 0}),
                    kHalfSphere, At({0, 0, -2}), true},
        OverlapCase{"SphereCapsuleAlongAxis", kHalfSphere, At({0, 1.9f, 0}),
                    Capsule{Vec3(0.0f), 0.5f, 3.0f, 1}, At({0, 0, 0}), true},
        OverlapCase{"SphereCapsuleBeyondCap", kHalfSphere, At({0, 2.05f, 0}),
                    Capsule{Vec3(0.0f), 0.5f, 3.0f, 1}, At({0, 0, 0}), false},
        OverlapCase{"CapsuleLaidDownByRotation", kHalfSphere, At({1.9f, 0, 0}),
                    Capsule{Vec3(0.0f), 0.5f, 3.0f, 1}, At({0, 0, 0}, {0, 0, 90}), true},
        OverlapCase{"CapsuleCapsuleCrossed", Capsule{Vec3(0.0f), 0.1f, 4.0f, 0}, At({0, 0, 0}),
                    Capsule{Vec3(0.0f), 0.1f, 4.0f, 2}, At({0, 0.19f, 0}), true},
        OverlapCase{"CapsuleCapsuleCrossedApart", Capsule{Vec3(0.0f), 0.1f, 4.0f, 0}, At({0, 0, 0}),
                    Capsule{Vec3(0.0f), 0.1f, 4.0f, 2}, At({0, 0.21f, 0}), false},
        OverlapCase{"CapsuleHeightScaled", Capsule{Vec3(0.0f), 0.25f, 1.0f, 2}, At({0, 0, 0}, {}, {1, 1, 4}),
                    kHalfSphere, At({0, 0, 2.45f}), true},
        OverlapCase{"BoxBoxFaces", kUnitBox, At({0, 0, 0}), kUnitBox, At({0.99f, 0, 0}), true},
        OverlapCase{"BoxBoxApart", kUnitBox, At({0, 0, 0}), kUnitBox, At({1.01f, 0, 0}), false},
        OverlapCase{"BoxBoxCornerIn", kUnitBox, At({0, 0, 0}), kUnitBox, At({1.2f, 0, 0}, {0, 45, 0}), true},
        OverlapCase{"BoxBoxCornerOut", kUnitBox, At({0, 0, 0}), kUnitBox, At({1.25f, 0, 0}, {0, 45, 0}),
                    false},
        OverlapCase{"BoxBoxTiltedApart", kUnitBox, At({0, 0, 0}, {45, 0, 0}), kUnitBox,
                    At({0, 1.45f, 1.45f}, {0, 45, 0}), false},
        OverlapCase{"BoxBoxTiltedTouching", kUnitBox, At({0, 0, 0}, {45, 0, 0}), kUnitBox,
                    At({0, 0.9f, 0.9f}, {0, 45, 0}), true},
        // Two diamonds with crossed ridges: only the axis across both ridges separates them.
        OverlapCase{"BoxBoxEdgeEdgeApart", kUnitBox, At({0, 0, 0}, {0, 0, 45}), kUnitBox,
                    At({0, 1.5f, 0}, {45, 0, 0}), false},
        OverlapCase{"BoxBoxEdgeEdgeTouching", kUnitBox, At({0, 0, 0}, {0, 0, 45}), kUnitBox,
                    At({0, 1.4f, 0}, {45, 0, 0}), true},
        OverlapCase{"BoxScaledThin", Box{Vec3(0.0f), Vec3(1, 1, 0.01f)}, At({0, 0, 0}, {}, {3, 1, 1}),
                    kHalfSphere, At({1.8f, 0, 0.3f}), true},
        OverlapCase{"BoxSphereCornerApart", kUnitBox, At({0, 0, 0}), kHalfSphere, At({0.9f, 0.9f, 0}), false},
        OverlapCase{"BoxSphereCornerTouching", kUnitBox, At({0, 0, 0}), kHalfSphere, At({0.8f, 0.8f, 0}),
                    true},
        OverlapCase{"BoxRotatedSphere", kUnitBox, At({0, 0, 0}, {0, 45, 0}), kHalfSphere, At({1.15f, 0, 0}),
                    true},
        OverlapCase{"BoxRotatedSphereApart", kUnitBox, At({0, 0, 0}, {0, 45, 0}), kHalfSphere,
                    At({1.25f, 0, 0}), false},
        OverlapCase{"BoxCapsuleSideways", kUnitBox, At({0, 0, 0}), Capsule{Vec3(0.0f), 0.2f, 10.0f, 0},
                    At({0, 0.69f, 0}), true},
        OverlapCase{"BoxCapsuleSidewaysApart", kUnitBox, At({0, 0, 0}), Capsule{Vec3(0.0f), 0.2f, 10.0f, 0},
                    At({0, 0.71f, 0}), false},
        OverlapCase{"ZeroThicknessBoxSphere", Box{Vec3(0.0f), Vec3(2, 2, 0)}, At({0, 0, 0}), kHalfSphere,
                    At({0, 0, 0.49f}), true},
        OverlapCase{"ZeroThicknessBoxes", Box{Vec3(0.0f), Vec3(2, 2, 0)}, At({0, 0, 0}),
                    Box{Vec3(0.0f), Vec3(2, 0, 2)}, At({0, 0.5f, 0.5f}), true}),
    [](const auto& info) { return info.param.name; });

// Reference closest distance from a point to a box that the matrix does not shear.
float PointBoxDistance(const Vec3& p, const PosedShape& box) {
    // Walks from the centre to the closest point of the box, one axis at a time. A point inside
    // the box is reached exactly and gives distance 0.
    Vec3 q = box.center;
    for (const Vec3& axis : box.axes) {
        // Each axis vector is as long as half the box. It must not be zero, since the next step
        // divides by it; the random boxes keep every size and scale at 0.05 or more.
        const float half = glm::length(axis);
        const Vec3 u = axis / half;
        // With a half length of 0.5 and a point 2 along this axis, the step is cut to 0.5 and 1.5
        // is left over.
        q += u * glm::clamp(glm::dot(p - box.center, u), -half, half);
    }
    return glm::length(p - q);
}

// GJK answers for boxes and round shapes must match closed-form references in every orientation.
TEST(OverlapRandom, RoundShapesAgainstBoxesMatchClosestPoint) {
    // The fixed seed makes a failing case number repeatable with the same toolchain.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f);
    std::uniform_real_distribution<float> size(0.05f, 2.0f);
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        // The small offset of the centre makes the matrix move the box's centre as well as turn
        // its axes.
        const Box box{Vec3(u(rng), u(rng), u(rng)) * 0.2f, Vec3(size(rng), size(rng), size(rng))};
        const Mat4 boxWorld =
            At(Vec3(pos(rng), pos(rng), pos(rng)) * 0.3f, Vec3(u(rng), u(rng), u(rng)) * 180.0f,
               Vec3(size(rng), size(rng), size(rng)));
        const PosedShape pb = Pose(box, boxWorld);
        // Odd cases are capsules, even ones spheres. Over the odd numbers i % 3 still takes 0, 1
        // and 2, so capsules lie along every local axis.
        const bool capsule = i % 2 == 1;
        const Shape round = capsule ? Shape{Capsule{Vec3(0.0f), size(rng) * 0.3f, size(rng) * 2.0f, i % 3}}
                                    : Shape{Sphere{Vec3(0.0f), size(rng) * 0.5f}};
        const Mat4 roundWorld = At(Vec3(pos(rng), pos(rng), pos(rng)), Vec3(u(rng), u(rng), u(rng)) * 180.0f);
        const PosedShape pr = Pose(round, roundWorld);
        float distance = std::numeric_limits<float>::max();
        // The ends of the capsule's inner segment. A sphere is sampled only at the first end,
        // which relies on its first axis being zero.
        const Vec3 a = pr.center - pr.axes[0], b = pr.center + pr.axes[0];
        // The segment is at most 4 long, so samples lie about 0.002 apart and the nearest one
        // overstates the distance by at most about 0.001. That stays within the band skipped
        // below.
        const int samples = capsule ? 2000 : 1;
        for (int s = 0; s < samples; ++s) {
            // A single sample would divide by zero here, so it takes the start.
            const float t = samples == 1 ? 0.0f : static_cast<float>(s) / static_cast<float>(samples - 1);
            distance = std::min(distance, PointBoxDistance(glm::mix(a, b, t), pb));
        }
        // Skip near-touching cases, where the sampled reference itself is uncertain.
        if (std::fabs(distance - pr.radius) < 2e-3f) continue;
        ++checked;
        // A round shape is its core grown by the radius, so it touches the box when the core comes
        // within that radius.
        ASSERT_EQ(Overlaps(pb, pr), distance <= pr.radius) << "case " << i << " distance " << distance;
    }
    // Guards against a pass in which the near-touching skip dropped too many of the 4000 cases.
    EXPECT_GT(checked, 3800);
}

// Gives a posed shape the two calls GjkWithin is handed here: the furthest point in a direction,
// and some point of the shape, for which the centre of a box will do.
struct CoreOf {
    PosedShape shape;
    Vec3 Support(const Vec3& d) const { return shape.Support(d); }
    Vec3 AnyPoint() const { return shape.center; }
};

// Whether GJK agrees with the separating axes' answer `sat`. Near-touching pairs may fall either
// way within rounding, so GJK is also asked with a small margin.
::testing::AssertionResult AgreesWithGjk(const PosedShape& a, const PosedShape& b, bool sat) {
    // An overlap reported by the separating axes still passes if GJK sees a gap of up to 0.0001; a
    // gap of 0.01 fails.
    const bool withinMargin = GjkWithin(CoreOf{a}, CoreOf{b}, 1e-4f);
    if (GjkWithin(CoreOf{a}, CoreOf{b}, 0.0f) != sat && !withinMargin)
        return ::testing::AssertionFailure() << "separating axes say " << sat;
    // Reached with a failure only when GJK says yes with no margin but no with a larger one, which
    // contradicts itself.
    if (sat && !withinMargin) return ::testing::AssertionFailure() << "separating axes say they overlap";
    return ::testing::AssertionSuccess();
}

// Separating axes and GJK are independent answers for box pairs; both must agree.
TEST(OverlapRandom, BoxPairsAgreeWithGjk) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.02f, 2.0f);
    int overlapping = 0;
    for (int i = 0; i < 5000; ++i) {
        const PosedShape a = Pose(Box{Vec3(0.0f), Vec3(size(rng), size(rng), size(rng))},
                                  At(Vec3(u(rng), u(rng), u(rng)), Vec3(u(rng), u(rng), u(rng)) * 180.0f));
        const PosedShape b =
            Pose(Box{Vec3(0.0f), Vec3(size(rng), size(rng), size(rng))},
                 At(Vec3(u(rng), u(rng), u(rng)) * 1.5f, Vec3(u(rng), u(rng), u(rng)) * 180.0f));
        const bool sat = Overlaps(a, b);
        ASSERT_TRUE(AgreesWithGjk(a, b, sat)) << "case " << i;
        overlapping += sat ? 1 : 0;
    }
    // At least a tenth of the pairs must fall on each side, so the comparison is not made on one
    // outcome alone.
    EXPECT_GT(overlapping, 500);
    EXPECT_LT(overlapping, 4500);
}

// Boxes whose edges lie exactly along the world axes, mirrored and with their axes swapped, take a
// shortcut to their frame; against turned boxes and each other they must still agree with GJK.
TEST(OverlapRandom, BoxesSquareToTheWorldAgreeWithGjk) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.02f, 2.0f);
    const int permutations[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // Builds a box whose local axis c points along world axis p[c], forwards or backwards. With p
    // = {1, 2, 0}, local x lies along world y. The scale is between 0.1 and 0.9, so no axis
    // collapses to zero.
    auto squareToWorld = [&](Vec3 centre) {
        const int* p = permutations[rng() % 6];
        // Starting from zeros leaves every off-axis entry exactly zero, which a matrix made from
        // angles might miss by rounding.
        Mat4 m(0.0f);
        for (int c = 0; c < 3; ++c)
            m[c][p[c]] = (rng() % 2 ? 1.0f : -1.0f) * (0.5f + u(rng) * 0.4f);
        m[3] = Vec4(centre, 1.0f);
        return Pose(Box{Vec3(0.0f), Vec3(size(rng), size(rng), size(rng))}, m);
    };
    int overlapping = 0;
    for (int i = 0; i < 4000; ++i) {
        const PosedShape a = squareToWorld(Vec3(u(rng), u(rng), u(rng)));
        // Odd cases pair two square boxes, even ones a square box with a freely turned one.
        const PosedShape b =
            i % 2 ? squareToWorld(Vec3(u(rng), u(rng), u(rng)) * 1.2f)
                  : Pose(Box{Vec3(0.0f), Vec3(size(rng), size(rng), size(rng))},
                         At(Vec3(u(rng), u(rng), u(rng)), Vec3(u(rng), u(rng), u(rng)) * 180.0f));
        const bool sat = Overlaps(a, b);
        // Prepared shapes in swapped order must give the same answer as the posed ones.
        ASSERT_EQ(sat, Overlaps(Prepare(b), Prepare(a))) << "case " << i;
        ASSERT_TRUE(AgreesWithGjk(a, b, sat)) << "case " << i;
        overlapping += sat ? 1 : 0;
    }
    EXPECT_GT(overlapping, 400);
    EXPECT_LT(overlapping, 3600);
}

// Only containment is checked, so bounds looser than needed would pass too.
TEST(Pose, BoundsHoldTheShapeUnderShear) {
    // A parent scaled unevenly with a rotated child gives a sheared matrix.
    const Mat4 world = At({1, 2, 3}, {}, {3, 1, 1}) * At({0, 0, 0}, {0, 0, 30});
    const PosedShape box = Pose(Box{Vec3(0.5f, 0, 0), Vec3(1.0f)}, world);
    const Aabb bounds = box.Bounds();
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the number picks one side of the box. The centre at x = 0.5 makes x run from
        // 0 to 1, while y and z run from -0.5 to 0.5.
        const Vec3 local(corner & 1 ? 1.0f : 0.0f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
        const Vec3 p = TransformPoint(world, local);
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(p[a], bounds.min[a] - 1e-4f);
            EXPECT_LE(p[a], bounds.max[a] + 1e-4f);
        }
    }
}

// The contact world keeps matrices without their last row and poses from those; a point or an
// axis that came out otherwise by a rounding would part the two paths' answers.
TEST(Pose, AKeptAffineMatrixPosesEveryShapeToTheBit) {
    // Every centre is off the origin, so the whole matrix takes part in placing it.
    const Shape shapes[] = {Box{Vec3(0.5f, -0.25f, 0.1f), Vec3(1.0f, 0.3f, 2.0f)},
                            Sphere{Vec3(0.1f, 0.2f, -0.3f), 0.7f},
                            Capsule{Vec3(-0.2f, 0.0f, 0.4f), 0.3f, 2.0f, 2}};
    const Mat4 worlds[] = {At({1e3f, -2.5f, 7.1f}, {10, 20, 30}, {1, 1, 1}),
                           At({-0.3f, 0.7f, 1e-3f}, {-75, 5, 160}, {2, 0.5f, 3}),
                           At({1, 2, 3}, {}, {3, 1, 1}) * At({0, 0, 0}, {0, 0, 30})}; // sheared
    for (const Shape& shape : shapes) {
        for (const Mat4& world : worlds) {
            // The comparisons below are exact on purpose: a tolerance would hide the rounding
            // differences this test looks for.
            const PosedShape full = Pose(shape, world), kept = Pose(shape, ToAffine(world));
            const Vec3 centre = std::visit([](const auto& s) { return s.center; }, shape);
            EXPECT_EQ(full.center, TransformPoint(world, centre));
            EXPECT_EQ(full.core, kept.core);
            EXPECT_EQ(full.center, kept.center);
            EXPECT_EQ(full.radius, kept.radius);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(full.axes[i], kept.axes[i]) << "axis " << i;
        }
    }
}

// The ball travels 100 units in one step through a wall 0.01 thick, so looking at the end poses
// alone would miss it. In the second sweep it runs at z = 3 and reaches in to 2.5, while the wall
// ends at 1.
TEST(Sweep, TranslationPassesThroughThinBox) {
    const Box wall{Vec3(0.0f), Vec3(0.01f, 2.0f, 2.0f)};
    EXPECT_TRUE(
        SweptOverlaps(kHalfSphere, At({-50, 0, 0}), At({50, 0, 0}), wall, At({0, 0, 0}), At({0, 0, 0})));
    EXPECT_FALSE(
        SweptOverlaps(kHalfSphere, At({-50, 0, 3}), At({50, 0, 3}), wall, At({0, 0, 0}), At({0, 0, 0})));
}

// The mower's checkpoint crossing a turn marker in one step, at every place along the marker,
// both ways, at low frame rates' steps and on lawns from the default to the largest. The search
// for the origin in a long sliver used to stall and call some of these a miss.
TEST(Sweep, CheckpointCrossingALongMarkerAnywhereAlongItMeetsIt) {
    const Box checkpoint{Vec3(0.0f), Vec3(0.3f, 0.4f, 0.3f)};
    for (const float width : {40.0f, 80.0f, 500.0f, 20000.0f}) {
        const Box marker{Vec3(0.0f), Vec3(width, 0.6f, 0.3f)};
        const Mat4 markerAt = At({width * 0.5f, 0.3f, 21.0f});
        for (const float step : {0.7f, 1.0f, 2.0f, 3.2f}) {
            int missed = 0;
            for (int i = 0; i < 1000; ++i) {
                const float x = width * (static_cast<float>(i) + 0.37f) / 1000.0f;
                // Clear of the marker at both ends, by a different amount each time.
                const float before = 0.31f + (step - 0.62f) * static_cast<float>((i * 7) % 100) / 100.0f;
                const float z0 = 21.0f - before, z1 = z0 + step;
                missed += SweptOverlaps(checkpoint, At({x, 0.3f, z0}), At({x, 0.3f, z1}), marker, markerAt,
                                        markerAt)
                              ? 0
                              : 1;
                missed += SweptOverlaps(checkpoint, At({x, 0.3f, 42.0f - z0}, {0, 180, 0}),
                                        At({x, 0.3f, 42.0f - z1}, {0, 180, 0}), marker, markerAt, markerAt)
                              ? 0
                              : 1;
            }
            EXPECT_EQ(missed, 0) << "marker " << width << " wide, step " << step;
        }
    }
}

TEST(Sweep, TurningBladeSweepsItsArc) {
    // A long thin blade turning 90 degrees about its end passes over a ball that neither pose touches.
    const Box blade{Vec3(2.0f, 0, 0), Vec3(4.0f, 0.05f, 0.05f)};
    const Sphere ball{Vec3(0.0f), 0.05f};
    // The ball is 3.54 from the pivot, halfway round the turn and within the blade's length of 4.
    // If the tip moved in a straight line between its two ends, it would pass only 2.83 from the
    // pivot and the blade would miss the ball.
    const Mat4 ballAt = At({2.5f, 0, 2.5f});
    EXPECT_TRUE(SweptOverlaps(blade, At({0, 0, 0}), At({0, 0, 0}, {0, -90, 0}), ball, ballAt, ballAt));
    EXPECT_FALSE(Overlaps(Pose(blade, At({0, 0, 0})), Pose(ball, ballAt)));
    EXPECT_FALSE(Overlaps(Pose(blade, At({0, 0, 0}, {0, -90, 0})), Pose(ball, ballAt)));
    // Turning the other way never comes near it.
    EXPECT_FALSE(SweptOverlaps(blade, At({0, 0, 0}), At({0, 0, 0}, {0, 90, 0}), ball, ballAt, ballAt));
}

TEST(Sweep, TwoMoversMeetOnlyWhenTheyAreThereTogether) {
    // Two of these touch when their centres are within 1.0. In the second sweep below they come
    // closest at 0.3 of the step, with A at x = -4 and B at z = 2, about 4.5 apart.
    const Sphere s{Vec3(0.0f), 0.5f};
    // Both cross the origin halfway through the step.
    EXPECT_TRUE(SweptOverlaps(s, At({-10, 0, 0}), At({10, 0, 0}), s, At({0, 0, -10}), At({0, 0, 10})));
    // B crosses the origin at a quarter of the step, when A is still 5 units away.
    EXPECT_FALSE(SweptOverlaps(s, At({-10, 0, 0}), At({10, 0, 0}), s, At({0, 0, -10}), At({0, 0, 30})));
    // Moving together side by side, touching all along.
    EXPECT_TRUE(SweptOverlaps(s, At({-10, 0, 0}), At({10, 0, 0}), s, At({-10, 0.9f, 0}), At({10, 0.9f, 0})));
}

} // namespace
