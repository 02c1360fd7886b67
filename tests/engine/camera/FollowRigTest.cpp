/*
 * Runs whole runtime frames and checks where a follow rig leaves the camera it drives. The fixture
 * builds the scene, a test sets the rig's fields and adds extensions, and a frame then moves the
 * target before the rig reads its pose. Within that frame one camera state passes through the
 * Body, Aim, Noise and Finalize stages, with extensions called after each, and what is left at the
 * end goes to the camera. Because extensions can change the state, the stage at which they do so
 * decides what else is affected.
 */
#include "engine/camera/FollowRig.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRigSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::CameraState;
using eng::FollowRig;
using eng::RigStage;
using eng::Vec3;

constexpr float kDt = 1.0f / 60.0f;

// The tolerance applies per axis, not to the distance between the points, and a tolerance of zero
// demands exact equality. All three axes are reported when several are off.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Moves its object every update, as the mower does, so the rig must see this frame's pose.
class Mover : public eng::Behaviour {
public:
    Vec3 velocity{1.0f, 0.5f, 3.0f};
    float yawPerSecond = 0.0f;

protected:
    void Update() override {
        // Velocity is added directly and not turned by the rotation, so a yawing mover still
        // travels in a straight line.
        transform().SetPosition(transform().position() + velocity * time().deltaTime);
        transform().Rotate(Vec3(0, 1, 0), yawPerSecond * time().deltaTime);
    }
};

// Pins the camera height at the final stage, as the game's height lock does.
class LockY : public eng::Behaviour, public eng::RigExtension {
public:
    float y = 10.0f;
    void PostStage(FollowRig&, RigStage stage, CameraState& state, float) override {
        // Writing at the last stage only means that the aim has already been computed from the
        // unlocked height, so the lock shifts the camera without tilting it.
        if (stage == RigStage::Finalize) state.position.y = y;
    }
};

// Records every call it gets.
class Recorder : public eng::Behaviour, public eng::RigExtension {
public:
    std::vector<RigStage> stages;
    std::vector<float> deltas;
    bool fail = false;
    void PostStage(FollowRig&, RigStage stage, CameraState&, float deltaTime) override {
        stages.push_back(stage);
        deltas.push_back(deltaTime);
        // Throws only after the call has been recorded, so a failing recorder still shows how
        // often it was called.
        if (fail) throw std::runtime_error("recorder broke");
    }
};

class FollowRigTest : public ::testing::Test {
protected:
    // The member rt is constructed before this body runs, and the rig system is installed before a
    // test can create its first rig. GoogleTest builds a new fixture for each test, so no scene
    // carries over.
    FollowRigTest() { eng::CameraRigSystem::Install(rt); }

    eng::Object& MakeTarget(const Vec3& at = Vec3(0.0f)) {
        auto& o = rt.scene().Create("Target");
        o.transform().SetPosition(at);
        return o;
    }
    // Puts the camera and the rig on the same object and leaves cameraObject unset, so the rig
    // moves its own object and tests can read the result from rig.transform().
    FollowRig& MakeRig(eng::Object& target, const std::string& name = "Camera") {
        auto& cam = rt.scene().Create(name);
        cam.AddComponent<eng::Camera>();
        auto& rig = cam.AddComponent<FollowRig>();
        rig.target = target;
        return rig;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(kDt);
    }

    eng::Runtime rt;
};

TEST_F(FollowRigTest, FollowsAMovingTargetInTheSameFrame) {
    auto& target = MakeTarget(Vec3(2, 0, 0));
    auto& mover = target.AddComponent<Mover>();
    mover.yawPerSecond = 45.0f;
    FollowRig& world = MakeRig(target, "World");
    world.offset = Vec3(0, 4, -6);
    FollowRig& local = MakeRig(target, "Local");
    local.offset = Vec3(0, 4, -6);
    // Here the offset turns with the target, so the yaw set above swings this camera around it
    // while the world-space rig keeps a constant displacement.
    local.offsetSpace = eng::RigOffsetSpace::Target;

    for (int i = 0; i < 90; ++i) {
        rt.Frame(kDt);
        const auto& t = target.transform();
        ExpectNear(world.transform().position(), t.position() + Vec3(0, 4, -6), 1e-4f, "world offset");
        ExpectNear(local.transform().position(), t.position() + t.rotation() * Vec3(0, 4, -6), 1e-4f,
                   "target offset");
        // Looking at the target: it sits straight ahead.
        const Vec3 toTarget = glm::normalize(t.position() - world.transform().position());
        ExpectNear(world.transform().forward(), toTarget, 1e-4f, "look at");
    }
    // Guards against a target that never moved, which would make the checks above pass trivially.
    // After 90 frames, or 1.5 seconds, it has travelled (1.5, 0.75, 4.5), about 4.8 units.
    EXPECT_GT(glm::length(target.transform().position() - Vec3(2, 0, 0)), 4.0f);
}

TEST_F(FollowRigTest, DampingClosesTheGapAtAFrameRateIndependentPace) {
    auto& target = MakeTarget();
    FollowRig& rig = MakeRig(target);
    rig.offset = Vec3(0.0f);
    // With a zero offset the camera comes to rest on the target itself, where there is no
    // direction to look in, so the aim is fixed.
    rig.aimMode = eng::RigAimMode::Fixed;
    rig.positionDamping = 0.5f;
    rt.Frame(kDt); // the first step jumps to the target
    ExpectNear(rig.transform().position(), Vec3(0.0f), 1e-6f);

    target.transform().SetPosition(Vec3(10, 0, 0));
    rt.Frame(0.1f);
    // The gap shrinks by exp(-deltaTime / positionDamping). A step of 0.1 with damping 0.5 gives
    // exp(-0.2), so the rig covers about 1.81 of the 10 units.
    EXPECT_NEAR(rig.transform().position().x, 10.0f * (1.0f - std::exp(-0.2f)), 1e-4f);
    rt.Frame(0.05f);
    rt.Frame(0.05f); // two half steps cover what one full step would
    EXPECT_NEAR(rig.transform().position().x, 10.0f * (1.0f - std::exp(-0.4f)), 1e-4f);
    // Ten seconds is twenty times the damping value, which leaves a gap far below the tolerance.
    Frames(600);
    EXPECT_NEAR(rig.transform().position().x, 10.0f, 1e-3f);

    target.transform().SetPosition(Vec3(-50, 0, 0));
    // Makes the next frame skip the damping. Without it, one frame would close only about 3% of
    // the 60 units and leave the rig near x = 8.
    rig.Snap();
    rt.Frame(kDt);
    EXPECT_NEAR(rig.transform().position().x, -50.0f, 1e-4f);
}

TEST_F(FollowRigTest, ATeleportedTargetsRigsJumpWithItAndOthersKeepGliding) {
    auto& target = MakeTarget();
    auto& other = MakeTarget();
    FollowRig& onTarget = MakeRig(target, "OnTarget");
    FollowRig& onOther = MakeRig(other, "OnOther");
    for (FollowRig* rig : {&onTarget, &onOther}) {
        rig->offset = Vec3(0.0f);
        rig->positionDamping = 0.5f;
    }
    // Gets both rigs past their first step, which jumps even with damping on; otherwise the second
    // rig would not glide below.
    Frames(2);
    target.transform().SetPosition(Vec3(-50, 0, 0));
    other.transform().SetPosition(Vec3(-50, 0, 0));
    // Returns how many rigs were snapped. It is called after the target has moved and before the
    // next frame, and the rig on the other target must not be counted.
    EXPECT_EQ(FollowRig::SnapRigsFollowing(target), 1);
    rt.Frame(kDt);
    EXPECT_NEAR(onTarget.transform().position().x, -50.0f, 1e-4f) << "at once";
    // One damped frame covers about 3% of the way, so this rig should be near x = -1.6.
    EXPECT_GT(onOther.transform().position().x, -10.0f) << "still on its way";
    rt.Frame(kDt);
    EXPECT_NEAR(onTarget.transform().position().x, -50.0f, 1e-4f) << "and it stays";
}

TEST_F(FollowRigTest, FixedAimKeepsTheGivenRotation) {
    auto& target = MakeTarget();
    target.AddComponent<Mover>();
    FollowRig& rig = MakeRig(target);
    rig.aimMode = eng::RigAimMode::Fixed;
    rig.fixedEulerAngles = Vec3(35, 20, 0);
    Frames(30);
    const eng::Quat expected = eng::QuatFromEuler(Vec3(35, 20, 0));
    // Forward and up together pin down the whole rotation. Comparing directions also avoids a
    // false mismatch between a quaternion and its negation, which describe the same rotation.
    ExpectNear(rig.transform().forward(), expected * Vec3(0, 0, 1), 1e-5f);
    ExpectNear(rig.transform().up(), expected * Vec3(0, 1, 0), 1e-5f);
}

// The cases fill this struct by position, so reordering the fields changes the meaning of every
// case.
struct LockCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    Vec3 offset;
    eng::RigOffsetSpace space;
    eng::RigAimMode aim;
    float positionDamping;
    float rotationDamping;
    float noise;
    float lockY;
};

class HeightLockTest : public FollowRigTest, public ::testing::WithParamInterface<LockCase> {};

// Runs two rigs with equal settings on one target, of which only one has the lock. The free rig
// serves as the reference, so the test needs no formula of its own for damping or noise.
TEST_P(HeightLockTest, FinalStageExtensionOverridesTheHeightWhateverTheRigComputed) {
    const LockCase& c = GetParam();
    auto& target = MakeTarget(Vec3(1, 3, 2));
    auto& mover = target.AddComponent<Mover>();
    mover.velocity = Vec3(0.5f, 2.0f, 4.0f); // also climbs, so the rig wants to rise
    mover.yawPerSecond = 30.0f;
    auto configure = [&c](FollowRig& rig) {
        rig.offset = c.offset;
        rig.offsetSpace = c.space;
        rig.aimMode = c.aim;
        rig.positionDamping = c.positionDamping;
        rig.rotationDamping = c.rotationDamping;
        rig.noiseAmplitude = c.noise;
    };
    FollowRig& locked = MakeRig(target, "Locked");
    locked.object().AddComponent<LockY>().y = c.lockY;
    configure(locked);
    FollowRig& free = MakeRig(target, "Free"); // the same rig without the lock
    configure(free);

    for (int i = 0; i < 120; ++i) {
        rt.Frame(kDt);
        const Vec3 p = locked.transform().position();
        const Vec3 q = free.transform().position();
        // Compared exactly: the locked value must reach the transform untouched by any later
        // smoothing or noise.
        EXPECT_EQ(p.y, c.lockY);
        EXPECT_EQ(locked.state().position.y, c.lockY);
        // x, z and the orientation stay as the rig computed them.
        EXPECT_NEAR(p.x, q.x, 1e-4f);
        // In the noisy case this also requires both rigs to get the same noise in the same frame.
        EXPECT_NEAR(p.z, q.z, 1e-4f);
        // Holds only if damping continues from the rig's own unlocked position. Were the locked
        // height fed back into the next frame, the damped look-at case would aim differently.
        ExpectNear(locked.transform().forward(), free.transform().forward(), 1e-5f, "forward");
        ExpectNear(locked.transform().up(), free.transform().up(), 1e-5f, "up");
    }
    // Shows that the lock had something to override. In the first case the target climbs from 3 to
    // 7 in two seconds, so the free camera ends at 12 while the lock holds 10.
    EXPECT_GT(std::fabs(free.transform().position().y - c.lockY), 1.0f);
}

// The numbers after the aim mode are position damping, rotation damping, noise amplitude and
// locked height: the last case damps position by 0.3, adds noise of 0.5 and pins y at 25.
INSTANTIATE_TEST_SUITE_P(
    Settings, HeightLockTest,
    ::testing::Values(LockCase{"WorldOffsetLookAt", Vec3(0, 5, -10), eng::RigOffsetSpace::World,
                               eng::RigAimMode::LookAt, 0, 0, 0, 10.0f},
                      LockCase{"TargetOffsetFixedAim", Vec3(2, -8, -4), eng::RigOffsetSpace::Target,
                               eng::RigAimMode::Fixed, 0, 0, 0, 10.0f},
                      LockCase{"Damped", Vec3(0, 12, -3), eng::RigOffsetSpace::World, eng::RigAimMode::LookAt,
                               0.4f, 0.2f, 0, -2.5f},
                      LockCase{"DampedWithNoise", Vec3(1, 6, -7), eng::RigOffsetSpace::Target,
                               eng::RigAimMode::LookAt, 0.3f, 0.0f, 0.5f, 25.0f}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(FollowRigTest, ExtensionsSeeEveryStageInOrderEachFrame) {
    auto& target = MakeTarget();
    FollowRig& rig = MakeRig(target);
    auto& first = rig.object().AddComponent<Recorder>();
    auto& second = rig.object().AddComponent<Recorder>();
    auto& elsewhere = rt.scene().Create("Elsewhere").AddComponent<Recorder>();
    // Lives on another object, so it has to be registered by hand, whereas the second recorder is
    // found on the rig's own object.
    rig.AddExtension(elsewhere);
    rig.AddExtension(first); // already there: not called twice
    Frames(2);

    const std::vector<RigStage> frame = {RigStage::Body, RigStage::Aim, RigStage::Noise, RigStage::Finalize};
    std::vector<RigStage> two = frame;
    two.insert(two.end(), frame.begin(), frame.end());
    for (const Recorder* r : {&first, &second, &elsewhere}) {
        EXPECT_EQ(r->stages, two);
        for (float d : r->deltas)
            EXPECT_FLOAT_EQ(d, kDt);
    }
    // Two on the rig's object plus one from elsewhere; the repeated registration adds nothing.
    EXPECT_EQ(rig.extensionCount(), 3u);
}

TEST_F(FollowRigTest, EachStageSeesWhatTheStagesBeforeItLeft) {
    // An extension that lifts the camera after the body stage: the aim looks from the lifted
    // position, and what the last stage leaves is what the camera gets.
    struct Lift : eng::Behaviour, eng::RigExtension {
        std::vector<Vec3> seen;
        void PostStage(FollowRig&, RigStage stage, CameraState& s, float) override {
            // Stored before the changes below, so each entry is the position as it arrived at that
            // stage.
            seen.push_back(s.position);
            if (stage == RigStage::Body) s.position.y += 3.0f;
            if (stage == RigStage::Finalize) s.position.x += 1.0f;
        }
    };
    auto& target = MakeTarget();
    FollowRig& rig = MakeRig(target);
    rig.offset = Vec3(0, 0, -5);
    auto& lift = rig.object().AddComponent<Lift>();
    rt.Frame(kDt);
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(lift.seen.size(), 4u);
    ExpectNear(lift.seen[0], Vec3(0, 0, -5), 1e-5f);
    ExpectNear(lift.seen[1], Vec3(0, 3, -5), 1e-5f);
    ExpectNear(rig.transform().position(), Vec3(1, 3, -5), 1e-5f);
    // Direction from the lifted position to the target at the origin. Aiming from the final (1, 3,
    // -5) would give x near -0.17, far outside the tolerance.
    const Vec3 look = glm::normalize(Vec3(0, -3, 5));
    // The rotation was aimed from (0, 3, -5), before the final shift along x.
    ExpectNear(rig.transform().forward(), look, 1e-4f);
}

TEST_F(FollowRigTest, AFailingOrDisabledExtensionDoesNotStopTheRig) {
    auto& target = MakeTarget(Vec3(0, 0, 0));
    FollowRig& rig = MakeRig(target);
    rig.offset = Vec3(0, 1, -1);
    auto& broken = rig.object().AddComponent<Recorder>();
    broken.fail = true;
    auto& off = rig.object().AddComponent<Recorder>();
    off.SetEnabled(false);
    auto& lock = rig.object().AddComponent<LockY>();
    lock.y = 7.0f;

    eng::LogCapture log;
    rt.Frame(kDt);
    // An exception at one stage does not cost the extension its calls at the later stages of that
    // frame.
    EXPECT_EQ(broken.stages.size(), 4u);
    EXPECT_TRUE(log.Contains("recorder broke"));
    EXPECT_TRUE(off.stages.empty());
    // The offset alone would give y = 1, so 7 proves that the lock still ran although an extension
    // added before it had thrown at every stage.
    ExpectNear(rig.transform().position(), Vec3(0, 7, -1), 1e-5f);
}

TEST_F(FollowRigTest, ExtensionsOnDestroyedObjectsAreDropped) {
    auto& target = MakeTarget();
    FollowRig& rig = MakeRig(target);
    auto& other = rt.scene().Create("Other");
    rig.AddExtension(other.AddComponent<Recorder>());
    rt.Frame(kDt);
    // Destroyed between two frames, so the rig still has the extension registered when the next
    // frame begins.
    rt.scene().DestroyImmediate(other);
    rt.Frame(kDt); // must not call into the destroyed behaviour
    EXPECT_EQ(rig.extensionCount(), 0u);
}

TEST_F(FollowRigTest, ARigObjectCanDriveAnotherCameraAndItsFieldOfView) {
    auto& target = MakeTarget(Vec3(5, 0, 5));
    auto& camObject = rt.scene().Create("Camera");
    auto& cam = camObject.AddComponent<eng::Camera>();
    auto& rigObject = rt.scene().Create("Rig");
    auto& rig = rigObject.AddComponent<FollowRig>();
    rig.target = target;
    rig.cameraObject = camObject;
    rig.offset = Vec3(0, 2, -2);
    rig.fieldOfView = 40.0f;
    rigObject.AddComponent<LockY>().y = 9.0f; // extensions live on the rig's object
    rt.Frame(kDt);
    // The target at (5, 0, 5) plus the offset gives (5, 2, 3), and the lock then replaces the
    // height with 9.
    ExpectNear(camObject.transform().position(), Vec3(5, 9, 3), 1e-5f);
    // Zero tolerance: with a separate camera object the rig's own object must not move at all.
    ExpectNear(rigObject.transform().position(), Vec3(0.0f), 0.0f);
    EXPECT_EQ(cam.fieldOfView(), 40.0f);

    // A nonsense field of view from an extension is refused, not passed on.
    struct Zoom : eng::Behaviour, eng::RigExtension {
        void PostStage(FollowRig&, RigStage, CameraState& s, float) override { s.fov = 500.0f; }
    };
    rigObject.AddComponent<Zoom>();
    // The extension was added after a frame had already run, so the rig is told to gather its
    // extensions again.
    rig.RefreshExtensions();
    eng::LogCapture log;
    rt.Frame(kDt);
    EXPECT_EQ(cam.fieldOfView(), 40.0f);
    EXPECT_TRUE(log.Contains("field of view"));

    rt.scene().DestroyImmediate(camObject);
    // The rig does not own its camera object, so its destruction must show up as null and not as a
    // stale pointer.
    EXPECT_EQ(rig.drivenTransform(), nullptr);
    rt.Frame(kDt); // nothing to drive: nothing happens
    ExpectNear(rigObject.transform().position(), Vec3(0.0f), 0.0f);
}

TEST_F(FollowRigTest, AnInvalidPoseFromAnExtensionLeavesTheCameraWhereItWas) {
    struct Poison : eng::Behaviour, eng::RigExtension {
        bool on = false;
        void PostStage(FollowRig&, RigStage stage, CameraState& s, float) override {
            // One bad coordinate is enough to have the pose refused. Writing it at the last stage
            // means that no later stage can replace it.
            if (on && stage == RigStage::Finalize) s.position.x = std::nanf("");
        }
    };
    auto& target = MakeTarget(Vec3(1, 2, 3));
    FollowRig& rig = MakeRig(target);
    rig.offset = Vec3(0.0f, 1.0f, 0.0f);
    auto& poison = rig.object().AddComponent<Poison>();
    rt.Frame(kDt);
    poison.on = true;
    target.transform().SetPosition(Vec3(9, 9, 9));
    eng::LogCapture log;
    rt.Frame(kDt);
    // Still the pose of the first frame, (1, 2, 3) plus one unit up, although the target has moved
    // to (9, 9, 9).
    ExpectNear(rig.transform().position(), Vec3(1, 3, 3), 1e-6f);
    EXPECT_TRUE(log.Contains("invalid camera pose"));
    poison.on = false;
    rt.Frame(kDt); // the damping memory was not poisoned either
    // A NaN kept from the refused frame would spread through later sums, and EXPECT_NEAR fails on
    // NaN.
    ExpectNear(rig.transform().position(), Vec3(9, 10, 9), 1e-5f);
}

TEST_F(FollowRigTest, DisabledRigsAndRigsWithoutTargetsKeepTheCameraStill) {
    auto& target = MakeTarget();
    target.AddComponent<Mover>();
    FollowRig& disabled = MakeRig(target, "Disabled");
    disabled.SetEnabled(false);
    disabled.transform().SetPosition(Vec3(7, 7, 7));
    FollowRig& lonely = MakeRig(target, "Lonely");
    // Clears the reference that MakeRig has set, leaving an enabled rig with nothing to follow.
    lonely.target = eng::ObjectRef();
    lonely.transform().SetPosition(Vec3(-3, 2, 1));
    Frames(10);
    ExpectNear(disabled.transform().position(), Vec3(7, 7, 7), 0.0f);
    ExpectNear(lonely.transform().position(), Vec3(-3, 2, 1), 1e-6f);
}

} // namespace
