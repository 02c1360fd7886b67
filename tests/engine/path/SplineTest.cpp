/*
 * Checks a curve through waypoints that is asked for position, direction and roll by distance
 * travelled. Known shapes fix the length, and an uneven path tests what must hold for any path: it
 * meets its waypoints, bends without kinks and is walked at unit speed. The last group edits
 * waypoints in place. The distance table is built when first needed and kept, so such edits show
 * only after InvalidateDistances, while SetWaypoints checks its input and takes effect at once.
 */
#include "engine/path/Spline.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Spline;
using eng::Vec3;
using eng::Waypoint;

constexpr double kTwoPi = 6.283185307179586;

// Roll is zero throughout, for tests where only the shape matters.
std::vector<Waypoint> Points(const std::vector<Vec3>& positions) {
    std::vector<Waypoint> out;
    for (const Vec3& p : positions)
        out.push_back({p, 0.0f});
    return out;
}

// `count` + 1 waypoints along an arc of `radius` about the origin in the xz plane, from angle
// 0 to `angle` (radians); with a full turn the last waypoint closes onto the first.
std::vector<Waypoint> Arc(float radius, double angle, int count, float climbPerRadian = 0.0f) {
    std::vector<Waypoint> out;
    for (int i = 0; i <= count; ++i) {
        // Multiplies by i before dividing, and in double, so there is no integer division and i ==
        // count gives the full angle.
        const double a = angle * i / count;
        out.push_back(
            {Vec3(float(radius * std::cos(a)), float(climbPerRadian * a), float(radius * std::sin(a))),
             0.0f});
    }
    return out;
}

// An uneven, bending path with very different gaps, as a designer's turn path might be.
const std::vector<Waypoint> kWiggle = Points({{0, 0, 0},
                                              {0, 0, 1},
                                              {0.3f, 0, 1.4f},
                                              {2, 0.5f, 3},
                                              {2.1f, 0.5f, 3.05f},
                                              {4, 0, 1},
                                              {4, 0, -2},
                                              {1, 1, -3}});

// The tolerance is passed in because straight paths can be held to a tighter one than curved
// paths.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(Spline, WithoutWaypointsItIsAPointAtTheOrigin) {
    const Spline s;
    EXPECT_EQ(s.Length(), 0.0f);
    EXPECT_EQ(s.PositionAtDistance(3.0f), Vec3(0.0f));
    // With no direction to report, the tangent falls back to +z instead of a zero or NaN vector.
    EXPECT_EQ(s.TangentAtDistance(0.0f), Vec3(0, 0, 1));
    EXPECT_THROW(s.DistanceAtWaypoint(0), std::out_of_range);
}

TEST(Spline, OneWaypointOrRepeatsOfOneAreAPointThere) {
    // Three equal waypoints must behave like one: the gaps between them have no length, so neither
    // a direction nor a share of a gap can be worked out. The roll of 30 still has to come
    // through.
    for (std::size_t count : {1u, 3u}) {
        const Spline s(std::vector<Waypoint>(count, Waypoint{Vec3(1, 2, 3), 30.0f}));
        EXPECT_EQ(s.Length(), 0.0f) << count;
        EXPECT_EQ(s.PositionAtDistance(0.0f), Vec3(1, 2, 3)) << count;
        EXPECT_EQ(s.PositionAtDistance(5.0f), Vec3(1, 2, 3)) << count;
        EXPECT_EQ(s.TangentAtDistance(0.0f), Vec3(0, 0, 1)) << count;
        EXPECT_EQ(s.RollAtDistance(0.0f), 30.0f) << count;
        EXPECT_EQ(s.DistanceAtWaypoint(count - 1), 0.0f) << count;
    }
}

// A shape whose length is known by formula. The tolerance is relative, so small and large circles
// are held to the same standard.
struct LengthCase {
    const char* name;
    std::vector<Waypoint> waypoints;
    double expected;
    double relativeTolerance;
};

class SplineLength : public testing::TestWithParam<LengthCase> {};

TEST_P(SplineLength, MatchesTheKnownShape) {
    const LengthCase& c = GetParam();
    const Spline s(c.waypoints);
    EXPECT_NEAR(s.Length(), c.expected, c.expected * c.relativeTolerance) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SplineLength,
    testing::Values(
        LengthCase{"two_points", Points({{1, 2, 3}, {4, 6, 3}}), 5.0, 1e-6},
        LengthCase{"uneven_points_on_a_line", Points({{0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 6}}), 6.0,
                   1e-6},
        LengthCase{"long_straight_lane", Points({{1, 0, -4}, {1, 0, 1}, {1, 0, 5}, {1, 0, 200}}), 204.0,
                   1e-6},
        LengthCase{"circle_of_64_waypoints", Arc(5.0f, kTwoPi, 64), kTwoPi * 5.0, 1e-3},
        LengthCase{"large_circle_of_256_waypoints", Arc(100.0f, kTwoPi, 256), kTwoPi * 100.0, 1e-3},
        LengthCase{"u_turn_half_circle", Arc(1.5f, kTwoPi / 2, 16), kTwoPi / 2 * 1.5, 1e-3},
        LengthCase{"helix_turn", Arc(2.0f, kTwoPi, 48, 0.5f), kTwoPi* std::sqrt(4.0 + 0.25), 1e-3}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

TEST(Spline, StraightPathIsEvaluatedExactlyByDistance) {
    // The gaps are 1, 4 and 1, so a curve walked by its raw parameter would run at uneven speed.
    // By distance, z must equal d everywhere.
    const Spline s(Points({{0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 6}}));
    for (float d : {0.0f, 0.5f, 1.0f, 2.5f, 3.0f, 5.9f, 6.0f})
        ExpectNear(s.PositionAtDistance(d), Vec3(0, 0, d), 1e-4f, "distance " + std::to_string(d));
    ExpectNear(s.TangentAtDistance(3.0f), Vec3(0, 0, 1), 1e-5f, "tangent");
    const Spline two(Points({{-2, 0, 0}, {2, 0, 0}}));
    ExpectNear(two.PositionAtDistance(2.0f), Vec3(0, 0, 0), 1e-6f, "midpoint");
    EXPECT_EQ(two.PositionAtDistance(4.0f), Vec3(2, 0, 0));
}

TEST(Spline, DistancesAreClampedToThePath) {
    const Spline s(kWiggle);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(s.PositionAtDistance(-1.0f), kWiggle.front().position);
    EXPECT_EQ(s.PositionAtDistance(-inf), kWiggle.front().position);
    // NaN fails every comparison, so a simple clamp could let it through. Here it counts as the
    // start of the path.
    EXPECT_EQ(s.PositionAtDistance(std::nanf("")), kWiggle.front().position);
    EXPECT_EQ(s.PositionAtDistance(s.Length()), kWiggle.back().position);
    EXPECT_EQ(s.PositionAtDistance(s.Length() + 10.0f), kWiggle.back().position);
    EXPECT_EQ(s.PositionAtDistance(inf), kWiggle.back().position);
}

TEST(Spline, PassesThroughEveryWaypointAtItsDistance) {
    const Spline s(kWiggle);
    // Below zero, so that the first waypoint, at distance 0, also passes the strict check. From
    // there on the distances must rise.
    float previous = -1.0f;
    for (std::size_t i = 0; i < kWiggle.size(); ++i) {
        const float d = s.DistanceAtWaypoint(i);
        EXPECT_GT(d, previous) << i;
        previous = d;
        ExpectNear(s.PositionAtDistance(d), kWiggle[i].position, 1e-4f, "waypoint " + std::to_string(i));
    }
    EXPECT_FLOAT_EQ(s.DistanceAtWaypoint(kWiggle.size() - 1), s.Length());
    // One past the last index is an error, whereas a distance past the end is clamped.
    EXPECT_THROW(s.DistanceAtWaypoint(kWiggle.size()), std::out_of_range);
}

TEST(Spline, DirectionIsContinuousAtEveryInnerWaypoint) {
    const Spline s(kWiggle);
    // Only inner waypoints have a curve on both sides; at the ends, one of the two samples would
    // be clamped.
    for (std::size_t i = 1; i + 1 < kWiggle.size(); ++i) {
        const float d = s.DistanceAtWaypoint(i);
        const Vec3 before = s.TangentAtDistance(d - 1e-3f);
        const Vec3 after = s.TangentAtDistance(d + 1e-3f);
        // A product above 0.999 of two unit vectors means they differ by less than about 2.6
        // degrees, so a corner at the waypoint would show.
        EXPECT_GT(glm::dot(before, after), 0.999f) << "waypoint " << i;
    }
}

// Evaluation by distance means the path is walked at unit speed: a step of h along the
// distance moves the point by h, in the direction of the tangent.
TEST(Spline, DistanceIsArcLengthAndTheTangentIsTheDirectionOfTravel) {
    for (const auto& waypoints : {kWiggle, Arc(5.0f, kTwoPi, 12)}) {
        const Spline s(waypoints);
        const float h = 1e-3f;
        // Keeps 0.05 away from both ends, so that d - h and d + h are not clamped, which would
        // shorten the measured step. The path is sampled about 97 times, whatever its length.
        for (float d = 0.05f; d < s.Length() - 0.05f; d += s.Length() / 97.0f) {
            // Distance covered from d - h to d + h, divided by the 2h asked for. Its length is the
            // speed, which has to be 1.
            const Vec3 step = (s.PositionAtDistance(d + h) - s.PositionAtDistance(d - h)) / (2.0f * h);
            EXPECT_NEAR(glm::length(step), 1.0f, 5e-3f) << "distance " << d;
            const Vec3 tangent = s.TangentAtDistance(d);
            EXPECT_NEAR(glm::length(tangent), 1.0f, 1e-5f);
            EXPECT_GT(glm::dot(glm::normalize(step), tangent), 0.9999f) << "distance " << d;
        }
    }
}

TEST(Spline, PointsOfACircleStayOnItAtTheirAngle) {
    const float r = 5.0f;
    const Spline s(Arc(r, kTwoPi, 64));
    for (float d = 0.0f; d <= s.Length(); d += 1.3f) {
        const Vec3 p = s.PositionAtDistance(d);
        EXPECT_NEAR(std::hypot(p.x, p.z), r, r * 1e-3f) << d;
        const double angle = std::atan2(p.z, p.x);
        // On a circle the angle is arc length over radius. std::remainder brings it into -pi to
        // pi, the range atan2 uses.
        const double expected = std::remainder(d / r, kTwoPi);
        // Wrapped once more, because next to pi the two may fall on opposite sides: 3.141 and
        // -3.141 differ by 6.282, but are really only about 0.001 apart.
        EXPECT_NEAR(std::remainder(angle - expected, kTwoPi), 0.0, 2e-3) << d;
    }
}

TEST(Spline, RepeatedWaypointsAddNoLengthAndKeepTheCurveWhole) {
    const Spline plain(Points({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}}));
    // The lane builder repeats a lane's end point when its turn-around offsets are zero.
    const Spline repeated(
        Points({{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}, {2, 0, 0}}));
    EXPECT_NEAR(repeated.Length(), plain.Length(), 1e-5f);
    // Waypoints 1 to 3 share one place and therefore one distance, and so do 5 and 6. Indices
    // still count the repeats.
    EXPECT_EQ(repeated.DistanceAtWaypoint(1), repeated.DistanceAtWaypoint(3));
    EXPECT_EQ(repeated.DistanceAtWaypoint(5), repeated.DistanceAtWaypoint(6));
    for (float d = 0.0f; d <= plain.Length(); d += 0.1f) {
        ExpectNear(repeated.PositionAtDistance(d), plain.PositionAtDistance(d), 1e-5f, std::to_string(d));
        // A gap of zero length invites a division by zero, which would show up as NaN or infinity
        // in the tangent.
        const Vec3 t = repeated.TangentAtDistance(d);
        EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z)) << d;
    }
}

TEST(Spline, RollIsInterpolatedByDistanceBetweenWaypoints) {
    // The waypoints lie at distances 0, 1 and 5, and the roll is shared out within each gap.
    // Distance 3 is halfway from 1 to 5, so the roll is halfway from 90 to -10, which is 40.
    const Spline s({{Vec3(0, 0, 0), 0.0f}, {Vec3(0, 0, 1), 90.0f}, {Vec3(0, 0, 5), -10.0f}});
    EXPECT_FLOAT_EQ(s.RollAtDistance(0.0f), 0.0f);
    EXPECT_NEAR(s.RollAtDistance(0.5f), 45.0f, 1e-3f);
    EXPECT_NEAR(s.RollAtDistance(1.0f), 90.0f, 1e-3f);
    EXPECT_NEAR(s.RollAtDistance(3.0f), 40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s.RollAtDistance(99.0f), -10.0f);
}

// Starts each test with a straight path of length 1, whose distances have not been asked for yet.
class SplineEditing : public testing::Test {
protected:
    Spline path{Points({{0, 0, 0}, {0, 0, 1}})};
};

TEST_F(SplineEditing, EditsAreMeasuredOnlyAfterTheDistancesAreDropped) {
    // More than a check of the start: asking for the length builds the table, and without it the
    // edit below would be measured right away.
    ASSERT_FLOAT_EQ(path.Length(), 1.0f);
    path.Waypoints()[1].position = Vec3(0, 0, 3);
    // The cached table still describes the shape it was built from, whole.
    EXPECT_FLOAT_EQ(path.Length(), 1.0f);
    // Clamped to the old end, so position and length both come from the same stored shape and
    // don't mix old and new waypoints.
    EXPECT_EQ(path.PositionAtDistance(5.0f), Vec3(0, 0, 1));
    path.InvalidateDistances();
    EXPECT_FLOAT_EQ(path.Length(), 3.0f);
    EXPECT_EQ(path.PositionAtDistance(5.0f), Vec3(0, 0, 3));
}

TEST_F(SplineEditing, SetWaypointsTakesEffectAtOnce) {
    ASSERT_FLOAT_EQ(path.Length(), 1.0f);
    path.SetWaypoints(Points({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}));
    // Straight lines between the points add up to 4 + 4 = 8, and a curve rounding the corner
    // through them must be longer. InvalidateDistances is not needed here.
    EXPECT_GT(path.Length(), 8.0f);
    EXPECT_EQ(path.Waypoints().size(), 3u);
}

TEST_F(SplineEditing, RemovingWaypointsWithoutDroppingDistancesIsStillSafe) {
    path.SetWaypoints(kWiggle);
    // Builds the table for all the waypoints of kWiggle before the list is cut down to one.
    const float length = path.Length();
    const Vec3 middle = path.PositionAtDistance(length / 2);
    path.Waypoints().resize(1);
    EXPECT_EQ(path.Length(), length);
    EXPECT_EQ(path.PositionAtDistance(length / 2), middle);
    // The index is far beyond the one waypoint left, but it is answered from the table, which
    // still covers the old list.
    EXPECT_NO_THROW(path.DistanceAtWaypoint(kWiggle.size() - 1));
    path.InvalidateDistances();
    EXPECT_EQ(path.Length(), 0.0f);
}

TEST_F(SplineEditing, NonFiniteWaypointsAreRejected) {
    std::vector<Waypoint> bad = kWiggle;
    // Puts the bad value at index 2, which the error message must name so that the faulty waypoint
    // can be found.
    bad[2].position.y = std::nanf("");
    try {
        path.SetWaypoints(bad);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("waypoints"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("2"), std::string::npos) << e.what();
    }
    // The two points of the fixture are still there: the input is checked before anything is
    // replaced, so a refused call leaves the path usable.
    EXPECT_EQ(path.Waypoints().size(), 2u); // unchanged
    // An edit through Waypoints() is not checked when it is made. The bad value is found when
    // Length() measures the path again, and a roll that isn't finite is refused just like a
    // position.
    path.Waypoints()[0].roll = std::numeric_limits<float>::infinity();
    path.InvalidateDistances();
    EXPECT_THROW(path.Length(), std::invalid_argument);
}

} // namespace
