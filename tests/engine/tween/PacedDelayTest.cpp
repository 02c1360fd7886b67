// The real-time delays of a run slow down, stop and step with the frames a paced loop runs: at a
// scale of 0.5 a delay of 1 s fires after 2 s of real time, paused nothing advances, and a step
// advances exactly one frame of game time, real time and tweens.
#include "engine/core/FramePacer.h"
#include "tests/engine/tween/TweenFixture.h"

namespace eng::test {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class PacedDelay : public TweenTest {
protected:
    PacedDelay() { rt.SetFixedStep(kStep); }

    /// Lets `seconds` of real time pass in display frames of 1/60 s.
    void Pass(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            for (int n = pacer.Advance(1.0 / 60.0); n > 0; --n)
                rt.Frame(kStep);
    }

    FramePacer pacer{kStep};
    bool fired = false;
};

TEST_F(PacedDelay, AtHalfSpeedADelayOfOneSecondFiresAfterTwoSecondsOfRealTime) {
    pacer.SetScale(0.5);
    tweens.DelayedCall(1.0f, [this] { fired = true; });
    Pass(1.95);
    EXPECT_FALSE(fired) << "1.95 s of real time is 0.975 s of the run's";
    Pass(0.1);
    EXPECT_TRUE(fired);
    EXPECT_NEAR(rt.time().unscaledTime, 1.025, 0.01) << "the run's real time runs at half speed too";
}

TEST_F(PacedDelay, PausedNothingAdvancesAndAStepAdvancesOneFrame) {
    tweens.DelayedCall(0.5f, [this] { fired = true; });
    tweens.Scale(obj, 2.0f, 1.0f).SetEase(Ease::Linear);
    Pass(0.25);
    const double time = rt.time().time, real = rt.time().unscaledTime;
    const float scale = obj.transform().localScale().x;
    pacer.SetPaused(true);
    Pass(5.0);
    EXPECT_EQ(rt.time().time, time);
    EXPECT_EQ(rt.time().unscaledTime, real);
    EXPECT_EQ(obj.transform().localScale().x, scale);
    EXPECT_FALSE(fired);

    const long long frame = rt.time().frameCount;
    pacer.Step();
    Pass(1.0);
    EXPECT_EQ(rt.time().frameCount, frame + 1);
    EXPECT_NEAR(rt.time().unscaledTime, real + kStep, 1e-6);
    EXPECT_NEAR(obj.transform().localScale().x, scale + kStep, 1e-5f) << "the tween moved one frame";
}

} // namespace
} // namespace eng::test
