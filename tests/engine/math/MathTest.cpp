// The maths helpers the game leans on: money rounding, angle wrapping, and the rotations that aim
// effects and turn the mower.
#include "engine/math/Math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// An absolute margin, used for vector components as well as for angles in degrees.
constexpr float kTolerance = 1e-4f;

// Compares each axis by itself, so a failure shows which one is off; `what` names the case.
void ExpectNear(const eng::Vec3& actual, const eng::Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

TEST(MathTest, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        double in;
        double out;
    };
    // A half goes to the even side, so 0.5 gives 0 but 1.5 gives 2, and 2.5 gives 2 again. 2.4999
    // and 2.5001 make sure that only exact halves are treated so. The comparison is exact, yet
    // -0.5 may give either zero, as -0.0 equals 0.0. The last value is odd: adding 0.5 and taking
    // the floor would turn it into 4503599627370498.
    const std::vector<Case> cases{
        {0.5, 0.0},
        {1.5, 2.0},
        {2.5, 2.0},
        {3.5, 4.0},
        {-0.5, 0.0},
        {-1.5, -2.0},
        {-2.5, -2.0},
        {2.4999, 2.0},
        {2.5001, 3.0},
        {12.5, 12.0},
        {13.5, 14.0},
        {-7.25, -7.0},
        {7.75, 8.0},
        {0.0, 0.0},
        {1e15 + 0.5, 1e15},
        {4503599627370497.0, 4503599627370497.0}, // past 2^52 every double is whole already
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::RoundHalfEven(c.in), c.out) << c.in;
}

TEST(MathTest, Wrap360BringsAnglesIntoOneTurnAndAFullTurnToZero) {
    struct Case {
        float in;
        float out;
    };
    // The comparison is plain and not modulo 360, so a result of 359.9999 for -0.0001 would fail.
    // Values that close to a full turn have to become 0, and so does 359.9996, which is 0.0004
    // short of it. Farther off the value is kept: 359.9 stays, and -450 plus two turns is 270.
    const std::vector<Case> cases{
        {0.0f, 0.0f},     {90.0f, 90.0f},    {360.0f, 0.0f},   {720.0f, 0.0f},
        {450.0f, 90.0f},  {-90.0f, 270.0f},  {-360.0f, 0.0f},  {-450.0f, 270.0f},
        {359.9f, 359.9f}, {359.9996f, 0.0f}, {-0.0001f, 0.0f}, {-1e-7f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(eng::Wrap360(c.in), c.out, kTolerance) << c.in;
}

TEST(MathTest, EulerAnglesReadBackInsideOneTurn) {
    // Goes to a quaternion and back. The quaternion doesn't keep how the angles were written, so
    // -30 reads back as 330, -90 as 270 and 360 as 0.
    const eng::Vec3 e = eng::EulerFromQuat(eng::QuatFromEuler(eng::Vec3(-30.0f, -90.0f, 360.0f)));
    ExpectNear(e, eng::Vec3(330.0f, 270.0f, 0.0f), "negative and full-turn angles");
}

TEST(MathTest, LookRotationTurnsForwardOntoTheDirectionAndKeepsUpHigh) {
    struct Case {
        const char* name;
        eng::Vec3 forward;
        eng::Vec3 up;
    };
    // The later cases are the hard ones. One direction has length 5, and one runs along `up`,
    // where the cross product of the two is zero and another sideways axis must be found.
    const std::vector<Case> cases{
        {"straight ahead", {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
        {"to the right", {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"behind, not normalised", {0.0f, 0.0f, -5.0f}, {0.0f, 1.0f, 0.0f}},
        {"up and away", {1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
        {"along up itself", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"down, up tilted", {0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const eng::Quat q = eng::QuatLookRotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, kTolerance) << c.name;
        // The object's own forward is +z, so the rotation has to carry +z onto the wanted
        // direction, normalised here since the input need not be.
        ExpectNear(q * eng::Vec3(0.0f, 0.0f, 1.0f), glm::normalize(c.forward), c.name);
        const eng::Vec3 up = q * eng::Vec3(0.0f, 1.0f, 0.0f);
        // Up can't always be met exactly. It only has to be at right angles to forward and not
        // point away from the wanted up.
        EXPECT_NEAR(glm::dot(up, glm::normalize(c.forward)), 0.0f, kTolerance) << c.name;
        // The margin matters when forward runs along up: the rotated up is then at right angles to
        // it, and the product is 0 give or take rounding.
        EXPECT_GE(glm::dot(up, c.up), -kTolerance) << c.name << ": the object stands on its head";
    }
    // Facing +x is a yaw of 90 degrees in the engine's convention.
    ExpectNear(eng::EulerFromQuat(eng::QuatLookRotation(eng::Vec3(1.0f, 0.0f, 0.0f))),
               eng::Vec3(0.0f, 90.0f, 0.0f), "yaw of +x");
}

TEST(MathTest, LookRotationOfNoDirectionIsTheIdentity) {
    // A zero vector has no direction, and normalising it would divide by zero. The identity is
    // expected instead.
    const eng::Quat q = eng::QuatLookRotation(eng::Vec3(0.0f));
    EXPECT_NEAR(eng::QuatAngle(q, eng::IdentityQuat()), 0.0f, kTolerance);
}

TEST(MathTest, RotateTowardsStepsByAtMostTheLimitTheShorterWay) {
    const eng::Quat from = eng::IdentityQuat();
    const eng::Quat to = eng::QuatAngleAxis(90.0f, eng::Vec3(0.0f, 1.0f, 0.0f));
    struct Case {
        const char* name;
        eng::Quat target;
        float maxDegrees;
        float travelled; ///< angle from `from` after the step
    };
    // The limit caps the step and the target ends it: 500 degrees allowed still travels only 90,
    // and 0 allowed doesn't move.
    const std::vector<Case> cases{
        {"a third of the way", to, 30.0f, 30.0f},
        {"exactly there", to, 90.0f, 90.0f},
        {"no further than the target", to, 500.0f, 90.0f},
        {"no step", to, 0.0f, 0.0f},
        // -q is the same rotation as q: the step still goes the 90 degrees, not the 270.
        {"the same rotation negated", -to, 30.0f, 30.0f},
    };
    for (const Case& c : cases) {
        const eng::Quat q = eng::QuatRotateTowards(from, c.target, c.maxDegrees);
        EXPECT_NEAR(glm::length(q), 1.0f, kTolerance) << c.name;
        EXPECT_NEAR(eng::QuatAngle(from, q), c.travelled, 0.01f) << c.name;
        // Travelled and remaining angle must add up to 90, for example 30 and 60. That holds only
        // if the step lies on the direct arc, since a detour would leave more to go. It is
        // measured to `to` even in the negated case.
        EXPECT_NEAR(eng::QuatAngle(q, to), 90.0f - c.travelled, 0.01f) << c.name;
    }
}

TEST(MathTest, RotateTowardsAnAlmostEqualRotationLandsOnIt) {
    const eng::Quat from = eng::QuatAngleAxis(10.0f, eng::Vec3(1.0f, 0.0f, 0.0f));
    // Start and target are the same, so the angle between them is zero. Interpolation that divides
    // by the sine of that angle would give NaN, hence the check on w below.
    const eng::Quat q = eng::QuatRotateTowards(from, from, 5.0f);
    EXPECT_NEAR(eng::QuatAngle(q, from), 0.0f, 0.05f); // acos is coarse next to 1
    EXPECT_FALSE(std::isnan(q.w));
}

} // namespace
