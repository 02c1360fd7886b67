// Values of every kind of tween at its start, middle and end, easing, From, delays and speeds.
#include "engine/core/Log.h"
#include "engine/tween/ShakePath.h"
#include "tests/engine/tween/TweenFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng::test {
namespace {

// Checks tween values against hand-calculated positions, scales and angles at chosen moments. A
// table of cases supplies a factory and a reader for each kind of tween, and one parameterised
// test runs them all through the same half-second frames; separate tests cover easing, delays,
// speeds, time scale and shakes. Angles are reduced to a yaw stored in a vector's x, so rotations
// can share the comparison used for positions. A second table feeds bad arguments to the same
// system and checks which parameter the exception names.
float Yaw(const Quat& q) {
    // Yaw of a rotation about y only, in (-180, 180].
    const Vec3 f = q * Vec3(0, 0, 1);
    // A yaw of 90 turns the forward axis into (1, 0, 0), and atan2(1, 0) gives 90 degrees back.
    return std::atan2(f.x, f.z) * kRadToDeg;
}

// The factory must make a tween of one second, because the test samples the middle after 0.5 s and
// the end after 1 s.
struct KindCase {
    std::string name;
    Vec3 initial; ///< the value the object has before the tween
    // Returns the handle so that the test can still set the ease and the completion callback
    // before the first frame.
    std::function<TweenHandle(TweenSystem&, Object&)> make;
    std::function<Vec3(Object&)> read;
    Vec3 middle;
    Vec3 end;
};

Vec3 Scale(Object& o) {
    return o.transform().localScale();
}
Vec3 Position(Object& o) {
    return o.transform().localPosition();
}
// The unused components stay zero, so the expected values in the table are written as (angle, 0,
// 0).
Vec3 LocalYaw(Object& o) {
    return Vec3(Yaw(o.transform().localRotation()), 0, 0);
}
Vec3 WorldYaw(Object& o) {
    return Vec3(Yaw(o.transform().rotation()), 0, 0);
}

class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKinds, LinearTweenIsAtStartMiddleAndEnd) {
    const KindCase& c = GetParam();
    // The case's name decides which property receives the initial value, so a new scale case needs
    // "Scale" in its name. Rotation cases take the other branch and merely set a position.
    if (c.name.find("Scale") != std::string::npos)
        obj.transform().SetLocalScale(c.initial);
    else
        obj.transform().SetLocalPosition(c.initial);
    bool completed = false;
    // Linear replaces the default ease, which would already be at 0.75 of the way after half the
    // time.
    c.make(tweens, obj).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    ExpectNear(c.read(obj), c.initial); // nothing moves before the first frame
    rt.Frame(0.5f);
    ExpectNear(c.read(obj), c.middle, 1e-3f);
    EXPECT_FALSE(completed);
    rt.Frame(0.5f);
    ExpectNear(c.read(obj), c.end, 1e-3f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Snapping rounds each component: halfway to (3, -3, 0.8) is (1.5, -1.5, 0.4), which reads (2, -2,
// 0). A single jump is at its peak halfway, so its height of 2 is added to half of the rise of 1,
// giving 2.5. With two jumps the middle lies between the hops, where the height is 0. A yaw of 270
// is reached backwards, so it reads -45 and then -90.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenKinds,
    ::testing::Values(
        KindCase{"UniformScale", Vec3(1), [](TweenSystem& t, Object& o) { return t.Scale(o, 3.0f, 1.0f); },
                 Scale, Vec3(2), Vec3(3)},
        KindCase{"AxisScale", Vec3(1),
                 [](TweenSystem& t, Object& o) { return t.Scale(o, Vec3(2, 4, 6), 1.0f); }, Scale,
                 Vec3(1.5f, 2.5f, 3.5f), Vec3(2, 4, 6)},
        KindCase{"LocalMove", Vec3(0),
                 [](TweenSystem& t, Object& o) { return t.LocalMove(o, Vec3(4, 2, -2), 1.0f); }, Position,
                 Vec3(2, 1, -1), Vec3(4, 2, -2)},
        KindCase{"LocalMoveSnapping", Vec3(0),
                 [](TweenSystem& t, Object& o) { return t.LocalMove(o, Vec3(3, -3, 0.8f), 1.0f, true); },
                 Position, Vec3(2, -2, 0), Vec3(3, -3, 1)},
        KindCase{"LocalRotate", Vec3(0),
                 [](TweenSystem& t, Object& o) { return t.LocalRotate(o, Vec3(0, 90, 0), 1.0f); }, LocalYaw,
                 Vec3(45, 0, 0), Vec3(90, 0, 0)},
        KindCase{"RotateShorterWay", Vec3(0),
                 [](TweenSystem& t, Object& o) { return t.Rotate(o, Vec3(0, 270, 0), 1.0f); }, WorldYaw,
                 Vec3(-45, 0, 0), Vec3(-90, 0, 0)},
        KindCase{"LocalJump", Vec3(0),
                 [](TweenSystem& t, Object& o) { return t.LocalJump(o, Vec3(4, 1, 0), 2.0f, 1, 1.0f); },
                 Position, Vec3(2, 2.5f, 0), Vec3(4, 1, 0)},
        KindCase{"LocalJumpTwice", Vec3(0),
                 [](TweenSystem& t, Object& o) { return t.LocalJump(o, Vec3(4, 0, 0), 2.0f, 2, 1.0f); },
                 Position, Vec3(2, 0, 0), Vec3(4, 0, 0)}),
    [](const auto& info) { return info.param.name; });

// A quarter of the time is the middle of the first of two hops. There x is 1 - 0.9 * 0.25 = 0.775,
// and y is the full height of 3 plus a quarter of the 0.3 rise, 3.075.
TEST_F(TweenTest, JumpPeaksInTheMiddleOfEachHopAndLandsExactly) {
    obj.transform().SetLocalPosition(Vec3(1, 0, 1));
    tweens.LocalJump(obj, Vec3(0.1f, 0.3f, 0.7f), 3.0f, 2, 1.0f).SetEase(Ease::Linear);
    rt.Frame(0.25f);
    ExpectNear(obj.transform().localPosition(), Vec3(0.775f, 3.075f, 0.925f));
    Run(3, 0.25f);
    // Exactly the end point: the part lands on its anchor with no drift.
    EXPECT_EQ(obj.transform().localPosition(), Vec3(0.1f, 0.3f, 0.7f));
}

TEST_F(TweenTest, FloatTweenDrivesItsSetter) {
    float intensity = 0.0f;
    // The getter supplies the start value and the setter receives each new one. Both refer to the
    // local variable, which therefore has to outlive the tween's last frame.
    tweens.To([&] { return intensity; }, [&](float v) { intensity = v; }, 0.4f, 1.0f).SetEase(Ease::Linear);
    rt.Frame(0.5f);
    EXPECT_NEAR(intensity, 0.2f, 1e-6f);
    rt.Frame(0.5f);
    EXPECT_EQ(intensity, 0.4f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    obj.transform().SetLocalScale(Vec3(0));
    tweens.Scale(obj, 1.0f, 1.0f);
    rt.Frame(0.5f);
    // Quadratic ease-out at half time gives 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_NEAR(obj.transform().localScale().x, 0.75f, 1e-6f);
}

TEST_F(TweenTest, FromSetsTheStartAtOnceAndRunsFromIt) {
    obj.transform().SetLocalScale(Vec3(1));
    tweens.Scale(obj, 1.2f, 1.0f).From(0.9f).SetEase(Ease::Linear);
    ExpectNear(obj.transform().localScale(), Vec3(0.9f)); // before any frame
    rt.Frame(0.5f);
    // Halfway from 0.9 to 1.2 is 1.05; starting from the object's own scale of 1 would have given
    // 1.1.
    ExpectNear(obj.transform().localScale(), Vec3(1.05f));
    rt.Frame(0.5f);
    ExpectNear(obj.transform().localScale(), Vec3(1.2f));
}

TEST_F(TweenTest, OutBackOvershootsAndSettlesOnTheEnd) {
    obj.transform().SetLocalScale(Vec3(1.3f));
    tweens.Scale(obj, 1.0f, 0.35f).SetEase(Ease::OutBack);
    // Starts above any scale the tween can reach, so the first frame replaces it.
    float lowest = 10.0f;
    for (int i = 0; i < 35; ++i) {
        rt.Frame(0.01f);
        lowest = std::min(lowest, obj.transform().localScale().x);
    }
    // Thirty-five steps of 0.01 equal 0.35 only up to rounding, so one more frame makes sure the
    // tween has ended.
    rt.Frame(0.01f);
    // Going down from 1.3 the back ease passes below 1 (about 3 % of the way) and comes back.
    EXPECT_LT(lowest, 0.995f);
    // The lower bound keeps the overshoot small: at most 0.05 on a way of 0.3.
    EXPECT_GT(lowest, 0.95f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1.0f));
}

TEST_F(TweenTest, CurveEaseMayComeBackToTheStart) {
    // A pulse: the progress rises to 1 halfway and falls back to 0.
    const AnimationCurve pulse(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    obj.transform().SetLocalScale(Vec3(1));
    tweens.Scale(obj, 1.5f, 1.0f).SetEase(pulse);
    rt.Frame(0.5f);
    ExpectNear(obj.transform().localScale(), Vec3(1.5f));
    rt.Frame(0.5f);
    // The curve's last value is 0, so the tween ends at 1 + 0.5 * 0 = 1. Completion must follow
    // the curve and not jump to the target of 1.5.
    ExpectNear(obj.transform().localScale(), Vec3(1.0f));
}

TEST_F(TweenTest, CurveEaseBeyondOneOvershoots) {
    const AnimationCurve overshoot(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    obj.transform().SetLocalPosition(Vec3(0));
    tweens.LocalMove(obj, Vec3(2, 0, 0), 1.0f).SetEase(overshoot);
    rt.Frame(0.5f);
    // Progress is not clamped to 1: a curve value of 1.5 on a way of 2 gives 3.
    EXPECT_NEAR(obj.transform().localPosition().x, 3.0f, 1e-5f);
    rt.Frame(0.5f);
    EXPECT_NEAR(obj.transform().localPosition().x, 2.0f, 1e-5f);
}

TEST_F(TweenTest, DelayedTweenCapturesItsStartWhenTheDelayEnds) {
    obj.transform().SetLocalScale(Vec3(1));
    tweens.Scale(obj, 3.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    rt.Frame(0.25f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
    obj.transform().SetLocalScale(Vec3(2)); // changed while the tween still waits
    // The delay of 0.5 s is used up here, and the start is taken as 2, the value set during the
    // wait.
    rt.Frame(0.25f);
    rt.Frame(0.5f);
    // Half of the way from 2 to 3. A start captured at creation would have given 2.0 instead.
    ExpectNear(obj.transform().localScale(), Vec3(2.5f));
}

TEST_F(TweenTest, SpeedBasedRotationTakesAngleOverSpeedTheShorterWay) {
    // From a yaw of 0 to 270 the shorter way is 90 degrees backwards: 9 s at 10 degrees a second.
    bool completed = false;
    tweens.Rotate(obj, Vec3(0, 270, 0), 10.0f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    // 18 frames of 0.25 s are 4.5 s, half of the nine seconds, so the yaw is at -45.
    Run(18, 0.25f);
    EXPECT_NEAR(Yaw(obj.transform().rotation()), -45.0f, 0.01f);
    // Now at 8.75 s, one frame short of the end.
    Run(17, 0.25f);
    EXPECT_FALSE(completed);
    // The second of these frames goes past 9 s, which leaves room for rounding in the summed time.
    Run(2, 0.25f);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(Yaw(obj.transform().rotation()), -90.0f, 1e-3f);
}

TEST_F(TweenTest, SpeedBasedLocalMoveTakesDistanceOverSpeed) {
    bool completed = false;
    // Six units at two units a second take 3 s, which is 30 frames of 0.1 s. The callback must
    // therefore come with the thirtieth frame and not with the twenty-ninth.
    tweens.LocalMove(obj, Vec3(0, 0, 6), 2.0f).SetSpeedBased().OnComplete([&] { completed = true; });
    Run(29, 0.1f);
    EXPECT_FALSE(completed);
    Run(1, 0.1f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, UnscaledTweenIgnoresTheTimeScale) {
    Object& other = rt.scene().Create("Other");
    // SetUpdate(true) selects unscaled time for this tween, while the one on the other object
    // keeps following the time scale.
    tweens.Scale(obj, 2.0f, 1.0f).SetUpdate(true).SetEase(Ease::Linear);
    tweens.Scale(other, 2.0f, 1.0f).SetEase(Ease::Linear);
    rt.time().timeScale = 0.0f;
    rt.Frame(0.5f);
    ExpectNear(obj.transform().localScale(), Vec3(1.5f));
    EXPECT_EQ(other.transform().localScale(), Vec3(1));
    // At half speed the frame counts as 0.25 s for the scaled tween, which reaches 1.25, while the
    // unscaled one gets its remaining 0.5 s and finishes.
    rt.time().timeScale = 0.5f;
    rt.Frame(0.5f);
    ExpectNear(obj.transform().localScale(), Vec3(2.0f));
    ExpectNear(other.transform().localScale(), Vec3(1.25f));
}

TEST_F(TweenTest, ZeroDurationAppliesAtTheNextFrameEvenWhenPaused) {
    obj.transform().SetLocalScale(Vec3(0.95f));
    bool completed = false;
    // The tween waits for a frame but not for time to pass: with a time scale of zero the frame
    // still has to apply the end value and call the callback.
    tweens.Scale(obj, 1.0f, 0.0f).OnComplete([&] { completed = true; });
    rt.time().timeScale = 0.0f;
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1.0f));
    EXPECT_TRUE(completed);
}

// ---- Shakes ----

TEST_F(TweenTest, SideShakeMovesOnlyAlongXAndEndsAtItsStart) {
    obj.transform().SetLocalPosition(Vec3(5, 1, -2));
    bool completed = false;
    tweens.ShakePosition(obj, 0.3f, Vec3(10, 0, 0), 10, 90.0f, false, true).OnComplete([&] {
        completed = true;
    });
    // The largest distance seen guards against a shake that never moves, which would satisfy all
    // the checks inside the loop.
    float widest = 0.0f;
    // 17 frames of 1/60 s are about 0.283 s, just short of the 0.3 s duration. The two frames
    // after the loop bring it to about 0.317 s, safely past the end.
    for (int i = 0; i < 17; ++i) {
        rt.Frame(1 / 60.0f);
        const Vec3 p = obj.transform().localPosition();
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_EQ(p.z, -2.0f);
        // The strength of 10 is the furthest the object may stray from its start, apart from
        // rounding.
        EXPECT_LE(std::abs(p.x - 5.0f), 10.0f + 1e-4f);
        widest = std::max(widest, std::abs(p.x - 5.0f));
    }
    EXPECT_GT(widest, 2.0f);
    EXPECT_FALSE(completed);
    Run(2, 1 / 60.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(obj.transform().localPosition(), Vec3(5, 1, -2));
}

TEST_F(TweenTest, ShakeIsTheSameForTheSameSeed) {
    // Each call builds its own runtime and tween system, so the random numbers begin afresh from
    // the seed and no earlier shake can have used some of them up.
    auto path = [](std::uint64_t seed) {
        Runtime r(seed);
        TweenSystem t;
        t.Install(r);
        Object& o = r.scene().Create("o");
        t.ShakePosition(o, 0.5f, Vec3(1, 2, 3), 20, 45.0f);
        std::vector<Vec3> out;
        for (int i = 0; i < 20; ++i) {
            r.Frame(0.02f);
            out.push_back(o.transform().localPosition());
        }
        return out;
    };
    EXPECT_EQ(path(3), path(3));
    EXPECT_NE(path(3), path(4));
}

TEST_F(TweenTest, SnappedShakeStaysOnWholeUnits) {
    obj.transform().SetLocalPosition(Vec3(0));
    tweens.ShakePosition(obj, 0.5f, Vec3(5, 5, 0), 10, 90.0f, true);
    // Thirty frames of 1/60 s span the full 0.5 s, so the values near the end are checked too.
    for (int i = 0; i < 30; ++i) {
        rt.Frame(1 / 60.0f);
        const Vec3 p = obj.transform().localPosition();
        // A position equals its own rounding only when every component is whole, so it need not be
        // known in advance.
        EXPECT_EQ(p, Vec3(std::round(p.x), std::round(p.y), std::round(p.z)));
    }
}

TEST(ShakePath, WithoutRandomnessItSwingsBackAndForthAndFades) {
    Random random(11);
    std::vector<Vec3> points;
    BuildShakePath(points, 0.4f, Vec3(0, 4, 0), 10, 0.0f, true, random);
    // Ten turns a second for 0.4 s make four, plus the final point at rest.
    ASSERT_EQ(points.size(), 5u); // four turns and the return
    // The first direction depends on the random numbers, so the expected values are mirrored to
    // match it.
    const float sign = points[0].y > 0 ? 1.0f : -1.0f;
    // Each turn flips the sign and loses a quarter of the strength of 4, giving 4, 3, 2, 1 and
    // then 0.
    const float expected[] = {4.0f, -3.0f, 2.0f, -1.0f, 0.0f};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].y, sign * expected[i], 1e-5f) << i;
        EXPECT_EQ(points[i].x, 0.0f);
        EXPECT_EQ(points[i].z, 0.0f);
    }
    // The sampled path starts at the rest point, passes the first turn and ends at rest.
    EXPECT_EQ(SampleShakePath(points, 0.0f), Vec3(0));
    // The position is a fraction of the whole path, not seconds. Five points make five equal
    // parts, so 0.2 is the first turn and 0.1 is halfway to it from rest.
    ExpectNear(SampleShakePath(points, 0.2f), points[0]);
    ExpectNear(SampleShakePath(points, 0.1f), points[0] * 0.5f);
    EXPECT_EQ(SampleShakePath(points, 1.0f), Vec3(0));
}

TEST(ShakePath, HeadingsStayWithinTheRandomnessOfTheWayBack) {
    Random random(5);
    std::vector<Vec3> points;
    BuildShakePath(points, 2.0f, Vec3(1, 1, 1), 10, 30.0f, false, random);
    // 2 s at ten a second make 20 turns, plus the return to rest.
    ASSERT_EQ(points.size(), 21u);
    // The first point has no predecessor to compare with. The last is the return to rest, whose
    // zero length cannot be normalised.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        // The way back is the previous heading negated, so the dot product is the cosine of the
        // deviation from it. Up to 30 degrees of deviation keeps it at about 0.866 or more.
        const float cosine = glm::dot(glm::normalize(points[i]), -glm::normalize(points[i - 1]));
        EXPECT_GE(cosine, std::cos(30.0f * kDegToRad) - 1e-4f) << i;
        // With fading off and a strength of 1 on each axis, every turn keeps a length of 1, not
        // the square root of 3.
        EXPECT_NEAR(glm::length(points[i]), 1.0f, 1e-4f);
    }
}

// ---- Bad arguments ----

struct BadCase {
    std::string name;
    // Returns nothing, so the handle is dropped: only the exception matters, whether it comes from
    // creating the tween or from a setter chained to it.
    std::function<void(TweenSystem&, Object&)> call;
    // The name the message must begin with, written without the colon.
    std::string parameter;
};

class TweenBadArguments : public TweenTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TweenBadArguments, ThrowInvalidArgumentNamingTheParameter) {
    const BadCase& c = GetParam();
    try {
        c.call(tweens, obj);
        // Reached only when the call accepted the bad argument. An exception of another type is
        // not caught below and fails the test as well.
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        // Searching backwards from position 0 matches only at the very start, so "duration: ..."
        // passes while a message that mentions the parameter later on does not.
        EXPECT_EQ(std::string(e.what()).rfind(c.parameter + ":", 0), 0u) << e.what();
    }
}

// The same number can be good or bad depending on its role: a third argument of 0 is accepted as a
// duration in the zero-duration test, but is refused as a speed here. Setters are covered as well
// as factories, since a handle can refuse an option that its kind of tween does not support, such
// as a speed for a scale or a start value for a delayed call.
INSTANTIATE_TEST_SUITE_P(
    Tweens, TweenBadArguments,
    ::testing::Values(
        BadCase{"NegativeDuration", [](TweenSystem& t, Object& o) { t.Scale(o, 1.0f, -1.0f); }, "duration"},
        BadCase{"NanDuration", [](TweenSystem& t, Object& o) { t.LocalMove(o, Vec3(1), std::nanf("")); },
                "duration"},
        BadCase{"InfiniteTarget", [](TweenSystem& t, Object& o) { t.Scale(o, INFINITY, 1.0f); }, "to"},
        BadCase{"NoJumps", [](TweenSystem& t, Object& o) { t.LocalJump(o, Vec3(0), 1.0f, 0, 1.0f); },
                "numJumps"},
        BadCase{"NoVibrato", [](TweenSystem& t, Object& o) { t.ShakePosition(o, 1.0f, Vec3(1), 0); },
                "vibrato"},
        BadCase{"NoGetter",
                [](TweenSystem& t, Object&) {
                    // An empty getter has to be refused when the tween is created, since no frame
                    // is run that could call it.
                    t.To(
                        {}, [](float) {}, 1.0f, 1.0f);
                },
                "getter"},
        BadCase{"NoSetter", [](TweenSystem& t, Object&) { t.To([] { return 0.0f; }, {}, 1.0f, 1.0f); },
                "setter"},
        BadCase{"NegativeDelay", [](TweenSystem& t, Object& o) { t.Scale(o, 1.0f, 1.0f).SetDelay(-0.1f); },
                "delay"},
        BadCase{"NegativeDelayedCall", [](TweenSystem& t, Object&) { t.DelayedCall(-1.0f, [] {}); },
                "seconds"},
        BadCase{"ZeroSpeed", [](TweenSystem& t, Object& o) { t.Rotate(o, Vec3(0), 0.0f).SetSpeedBased(); },
                "speed"},
        BadCase{"SpeedBasedScale", [](TweenSystem& t, Object& o) { t.Scale(o, 2.0f, 1.0f).SetSpeedBased(); },
                "speedBased"},
        BadCase{"FromOnDelayedCall", [](TweenSystem& t, Object&) { t.DelayedCall(1.0f, [] {}).From(1.0f); },
                "from"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace eng::test
