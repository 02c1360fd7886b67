// The orbit's maths: the pose looks at the target from the distance, a drag turns and tilts it
// by the degrees per pixel within the pitch's range, the wheel zooms within the distance's
// range, and the orbit made from a camera's pose gives that pose back.
#include "engine/camera/OrbitCamera.h"

#include "engine/camera/PoseOverride.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace eng::test {
namespace {

// The tolerance is absolute and applies to each axis, so a failure names the component that is
// off. The default suits coordinates of about ten units; results that went through more
// trigonometry pass a wider one.
void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Turns the +z axis by the pose's rotation, because an unrotated pose looks along +z. The position
// plays no part.
Vec3 Forward(const CameraPose& pose) {
    return pose.rotation * Vec3(0, 0, 1);
}

TEST(OrbitCamera, ThePoseLooksAtTheTargetFromTheDistanceWithNoRoll) {
    struct Case {
        float yaw, pitch;
        Vec3 position; ///< around a target at (1, 0, 2), 10 away
    };
    // At a pitch of 45 degrees sine and cosine are equal, so the camera's height and its distance
    // along the ground are both 10 * sqrt(0.5), about 7.07.
    const float s = 10.0f * std::sqrt(0.5f);
    const Case cases[] = {
        {0.0f, 45.0f, Vec3(1, s, 2 - s)},  // behind along -z, up
        {90.0f, 45.0f, Vec3(1 - s, s, 2)}, // turned right a quarter: it stands on the -x side
        {180.0f, 45.0f, Vec3(1, s, 2 + s)},
        {0.0f, 89.0f, Vec3(1, 10.0f * std::sin(89.0f * kDegToRad), 2 - 10.0f * std::cos(89.0f * kDegToRad))},
    };
    for (const Case& c : cases) {
        const OrbitCamera orbit(Vec3(1, 0, 2), c.yaw, c.pitch, 10.0f);
        const CameraPose pose = orbit.Pose();
        ExpectNear(pose.position, c.position);
        // The expected direction is worked out from the returned position, so position and
        // rotation must agree with each other and not only with the table.
        ExpectNear(Forward(pose), glm::normalize(Vec3(1, 0, 2) - pose.position));
        // A level right axis rules out roll but would also hold for a camera hanging upside down,
        // which is why the up axis is checked as well.
        EXPECT_NEAR((pose.rotation * Vec3(1, 0, 0)).y, 0.0f, 1e-5f) << "no roll at yaw " << c.yaw;
        EXPECT_GT((pose.rotation * Vec3(0, 1, 0)).y, 0.0f) << "upright at yaw " << c.yaw;
    }
}

TEST(OrbitCamera, ADragTurnsAndTiltsByItsPixelsWithinThePitchsRange) {
    OrbitCamera orbit(Vec3(0), 0.0f, 45.0f, 10.0f);
    orbit.Orbit(100.0f, 0.0f);
    EXPECT_FLOAT_EQ(orbit.yaw(), 100.0f * OrbitCamera::kDegreesPerPixel);
    orbit.Orbit(-200.0f, 0.0f);
    // The two drags add up to -100 pixels, so the yaw passes below zero and comes back in from
    // 360.
    EXPECT_NEAR(orbit.yaw(), 360.0f - 100.0f * OrbitCamera::kDegreesPerPixel, 1e-3f) << "wrapped";
    orbit.Orbit(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(orbit.pitch(), 45.0f + 10.0f * OrbitCamera::kDegreesPerPixel) << "up looks down more";
    orbit.Orbit(0.0f, 10000.0f);
    EXPECT_FLOAT_EQ(orbit.pitch(), OrbitCamera::kMaxPitch) << "never over the top";
    orbit.Orbit(0.0f, -10000.0f);
    EXPECT_FLOAT_EQ(orbit.pitch(), OrbitCamera::kMinPitch) << "never under the ground's level";
    // Both axes get a bad value in one call. A NaN let into the yaw or pitch would stay there and
    // spoil every later pose.
    orbit.Orbit(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isfinite(orbit.yaw()) && std::isfinite(orbit.pitch())) << "a bad drag is ignored";
}

TEST(OrbitCamera, TheWheelZoomsWithinTheDistancesRange) {
    OrbitCamera orbit(Vec3(0), 0.0f, 45.0f, 10.0f);
    orbit.Zoom(1.0f);
    EXPECT_FLOAT_EQ(orbit.distance(), 10.0f * OrbitCamera::kZoomPerStep);
    // Steps multiply the distance, so one step in and two out leave one step out: 10 * k / (k * k)
    // = 10 / k.
    orbit.Zoom(-2.0f);
    EXPECT_NEAR(orbit.distance(), 10.0f / OrbitCamera::kZoomPerStep, 1e-4f);
    orbit.Zoom(1000.0f);
    EXPECT_FLOAT_EQ(orbit.distance(), OrbitCamera::kMinDistance);
    orbit.Zoom(-1000.0f);
    EXPECT_FLOAT_EQ(orbit.distance(), OrbitCamera::kMaxDistance);
    // The constructor keeps the range too: a distance of -3 becomes the smallest one instead of
    // putting the camera on the far side of the target.
    EXPECT_FLOAT_EQ(OrbitCamera(Vec3(0), 0, 45, -3.0f).distance(), OrbitCamera::kMinDistance);
}

TEST(OrbitCamera, FacingACamerasPoseGivesThatPoseBack) {
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 euler;
        Vec3 target; ///< where the orbit circles
    };
    // The first target is where the view ray meets y = 0. From a height of 8 at 58 degrees down it
    // travels 8 / tan(58), about 5, along +z, from z = -11 to about -6. Neither case has roll,
    // since an orbit's pose carries none.
    const Case cases[] = {
        // A game's camera looking down at 58 degrees onto the ground.
        {"down onto the ground", Vec3(0.425f, 8.0f, -11.0f), Vec3(58, 0, 0),
         Vec3(0.425f, 0.0f, -11.0f + 8.0f / std::tan(58.0f * kDegToRad))},
        {"turned and looking down", Vec3(5, 10, 5), Vec3(30, 120, 0), Vec3(0)},
    };
    for (const Case& c : cases) {
        const CameraPose pose{c.position, QuatFromEuler(c.euler)};
        const OrbitCamera orbit = OrbitCamera::Facing(pose);
        const CameraPose again = orbit.Pose();
        ExpectNear(again.position, pose.position, 1e-3f);
        ExpectNear(Forward(again), Forward(pose));
        // A target of zero marks a case without a worked-out target, so only its height is
        // checked, on the next line.
        if (c.target != Vec3(0)) ExpectNear(orbit.target(), c.target, 1e-3f);
        EXPECT_NEAR(orbit.target().y, 0.0f, 1e-4f) << c.name << ": on the ground";
    }
    // Looking level: the point ahead at the fallback distance, tilted down to the smallest pitch.
    const OrbitCamera level = OrbitCamera::Facing(CameraPose{Vec3(0, 2, 0), IdentityQuat()}, 7.0f);
    // A level ray never meets the ground, so the target keeps the camera's height: (0, 2, 0) plus
    // 7 along +z.
    ExpectNear(level.target(), Vec3(0, 2, 7));
    EXPECT_FLOAT_EQ(level.pitch(), OrbitCamera::kMinPitch);
}

TEST(PoseOverride, LendsTheObjectThePoseAndPutsItBack) {
    Runtime rt;
    Object& camera = rt.scene().Create("Camera");
    Object& child = rt.scene().Create("Child");
    child.transform().SetParent(&camera.transform());
    camera.transform().SetPosition(Vec3(1, 2, 3));
    camera.transform().SetEulerAngles(Vec3(10, 20, 0));
    // Set after the parenting, so it is an offset from the camera that follows it.
    child.transform().SetLocalPosition(Vec3(0, 0, 1));
    // Read back instead of reusing the numbers above, because the comparisons after the override
    // are exact.
    const Vec3 position = camera.transform().position();
    const Quat rotation = camera.transform().rotation();
    {
        // The override lasts as long as this local; the closing brace puts the old pose back.
        const PoseOverride lent(&camera.transform(), CameraPose{Vec3(9, 9, 9), IdentityQuat()});
        ExpectNear(camera.transform().position(), Vec3(9, 9, 9));
        ExpectNear(child.transform().position(), Vec3(9, 9, 10)); // the children go along
    }
    EXPECT_EQ(camera.transform().position(), position);
    EXPECT_EQ(camera.transform().rotation(), rotation);
    {
        // With no pose to lend, the object keeps its own both during the scope and after it.
        const PoseOverride none(&camera.transform(), std::nullopt);
        EXPECT_EQ(camera.transform().position(), position);
    }
    EXPECT_EQ(camera.transform().position(), position);
}

} // namespace
} // namespace eng::test
