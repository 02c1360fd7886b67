// The tween system as a runtime service: delayed calls on real time, Kill and Rewind by target,
// destroyed targets, the failure boundary, timing of tweens made during a pass, and the pool.
#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng::test {
namespace {

TEST_F(TweenTest, InstallRegistersTheServiceAndTheStage) {
    EXPECT_EQ(rt.Service<TweenSystem>(), &tweens);
    // The duration equals the single frame below, so that one frame must carry the scale all the
    // way to 2. A system that had not hooked its stage into the runtime would leave it at 1.
    tweens.Scale(obj, 2.0f, 0.5f);
    rt.Frame(0.5f); // only the runtime's frame drives it here
    EXPECT_EQ(obj.transform().localScale(), Vec3(2));
}

TEST(TweenSystemLifetime, DestroyedSystemUnhooksItself) {
    Runtime rt;
    Object& obj = rt.scene().Create("o");
    {
        // The inner block ends the system's life while the runtime and the object live on, with a
        // one-second tween still pending.
        TweenSystem tweens;
        tweens.Install(rt);
        tweens.Scale(obj, 2.0f, 1.0f);
    }
    EXPECT_EQ(rt.Service<TweenSystem>(), nullptr);
    LogCapture log;
    // A stage left registered would call into the destroyed system here. The scale still being 1
    // afterwards shows that the pending tween was dropped, not run to its end.
    rt.Frame(0.5f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
}

// ---- Delayed calls ----

TEST_F(TweenTest, DelayedCallUnderTimeScaleZeroFiresOnRealTime) {
    int unscaledCalls = 0;
    int scaledCalls = 0;
    tweens.DelayedCall(2.0f, [&] { ++unscaledCalls; });
    // The last argument, false, puts this call on scaled time, so it makes no progress while
    // timeScale is 0.
    tweens.DelayedCall(
        2.0f, [&] { ++scaledCalls; }, false);
    rt.time().timeScale = 0.0f;
    // Seven frames of 0.25 add up to 1.75 s, just short of the 2 s delay; the single frame that
    // follows reaches it.
    Run(7, 0.25f);
    EXPECT_EQ(unscaledCalls, 0);
    rt.Frame(0.25f);
    EXPECT_EQ(unscaledCalls, 1);
    Run(20, 0.25f);
    EXPECT_EQ(unscaledCalls, 1); // once only
    EXPECT_EQ(scaledCalls, 0);
    rt.time().timeScale = 1.0f;
    // Eight frames make 2 s of scaled time. The scaled call needs all of them, because the 7 s
    // that passed at time scale 0 counted for nothing.
    Run(8, 0.25f);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, DelayedCallsWithTheSameTimeRunInTheOrderMade) {
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
        tweens.DelayedCall(0.2f, [&order, i] { order.push_back(i); });
    // All four calls fall due in the second frame, so their order comes from the system and not
    // from the clock.
    Run(2, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// ---- Kill and Rewind ----

TEST_F(TweenTest, KillStopsEveryTweenAndDelayOfTheTargetOnly) {
    Object& other = rt.scene().Create("Other");
    bool completed = false;
    bool delayed = false;
    tweens.Scale(obj, 2.0f, 1.0f).OnComplete([&] { completed = true; });
    tweens.LocalMove(obj, Vec3(3), 1.0f);
    // A delayed call acts on no object by itself; SetTarget ties it to obj so that Kill(obj) finds
    // it. It is the third in the count expected below, after the scale and the move.
    tweens.DelayedCall(0.5f, [&] { delayed = true; }).SetTarget(obj);
    tweens.Scale(other, 2.0f, 1.0f);
    rt.Frame(0.25f);
    // Taken a quarter of the way through, so the later comparison can tell a stopped tween from
    // one that was reset or finished.
    const Vec3 scale = obj.transform().localScale();
    const Vec3 position = obj.transform().localPosition();
    EXPECT_EQ(tweens.Kill(obj), 3);
    // One more second would take the killed tweens past their end and the call past its 0.5 s, had
    // they survived. The other object's tween does finish in that time.
    Run(4, 0.25f);
    EXPECT_EQ(obj.transform().localScale(), scale); // stays where it was
    EXPECT_EQ(obj.transform().localPosition(), position);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(delayed);
    EXPECT_EQ(other.transform().localScale(), Vec3(2));
}

TEST_F(TweenTest, RewindPutsTheTargetBackAndStopsIt) {
    obj.transform().SetLocalScale(Vec3(1));
    obj.transform().SetLocalPosition(Vec3(1, 2, 3));
    bool completed = false;
    TweenHandle pulse = tweens.Scale(obj, 1.5f, 1.0f).OnComplete([&] { completed = true; });
    tweens.ShakePosition(obj, 1.0f, Vec3(1, 1, 1));
    Run(2, 0.25f);
    EXPECT_NE(obj.transform().localScale(), Vec3(1));
    // Both the scale and the shake count. Each puts back the value it started from, so the
    // position returns exactly, whatever offset the shake had reached.
    EXPECT_EQ(tweens.Rewind(obj), 2);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
    EXPECT_EQ(obj.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_FALSE(pulse.IsActive());
    // Two more seconds would finish either tween if rewinding had merely restarted it.
    Run(8, 0.25f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RewindOfTwoTweensOfOneValueEndsAtTheOldestStart) {
    obj.transform().SetLocalScale(Vec3(1));
    tweens.Scale(obj, 3.0f, 1.0f);
    rt.Frame(0.5f);
    tweens.Scale(obj, 0.5f, 1.0f); // starts from wherever the first one got to
    rt.Frame(0.25f);
    // The undoing has to go from the newest tween to the oldest. The other way round, the second
    // tween would write its own start last, which is the scale the first had reached at 0.5 s, and
    // not 1.
    tweens.Rewind(obj);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
}

TEST_F(TweenTest, RewindOfAWaitingTweenChangesNothingButAFromValue) {
    obj.transform().SetLocalScale(Vec3(1));
    tweens.Scale(obj, 2.0f, 1.0f).SetDelay(1.0f);
    // Half of the delay has passed, so the tween has written nothing yet and has nothing to put
    // back.
    rt.Frame(0.5f);
    obj.transform().SetLocalScale(Vec3(4)); // someone else moved it meanwhile
    tweens.Rewind(obj);
    EXPECT_EQ(obj.transform().localScale(), Vec3(4));

    // From gives the tween an explicit start, which Rewind writes even during the delay. Setting
    // the scale to 4 after it proves that the 0.9 comes from Rewind and not from the earlier call
    // to From.
    tweens.Scale(obj, 1.2f, 1.0f).From(0.9f).SetDelay(1.0f);
    obj.transform().SetLocalScale(Vec3(4));
    tweens.Rewind(obj);
    ExpectNear(obj.transform().localScale(), Vec3(0.9f));
}

TEST_F(TweenTest, MoneyPulseRewoundMidwayStartsAgainFromOne) {
    // A pulse curve that rises and comes back: a new change rewinds the running pulse first.
    const AnimationCurve pulse(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    auto change = [&](float to) {
        // Rewinding has to come before the new tween is made. Otherwise two pulses would run on
        // one scale, and the second would take a half-swollen value as its start.
        tweens.Rewind(obj);
        obj.transform().SetLocalScale(Vec3(1));
        tweens.Scale(obj, to, 0.15f).SetEase(pulse);
    };
    change(1.5f);
    // Four frames are about 0.067 s of 0.15 s, or 44 percent, close to the peak of the curve at
    // one half.
    Run(4, 1 / 60.0f);
    EXPECT_GT(obj.transform().localScale().x, 1.0f);
    change(0.5f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
    Run(4, 1 / 60.0f);
    EXPECT_LT(obj.transform().localScale().x, 1.0f);
    // Ten frames in all make about 0.167 s, past the 0.15 s duration. The curve ends at 0, so the
    // finished pulse rests at its start scale of 1 and not at 0.5.
    Run(6, 1 / 60.0f);
    ExpectNear(obj.transform().localScale(), Vec3(1));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, HandlesKillAndRewindTheirOwnTweenOnly) {
    obj.transform().SetLocalScale(Vec3(1));
    TweenHandle a = tweens.Scale(obj, 2.0f, 1.0f);
    TweenHandle b = tweens.LocalMove(obj, Vec3(4, 0, 0), 1.0f);
    rt.Frame(0.5f);
    a.Rewind();
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
    EXPECT_TRUE(b.IsActive());
    b.Kill();
    EXPECT_FALSE(b.IsActive());
    // Zero, though a was rewound and not killed: rewinding through a handle also ends the tween.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KeptTweenStaysAtItsEndUntilRewound) {
    obj.transform().SetLocalScale(Vec3(1));
    TweenHandle h = tweens.Scale(obj, 2.0f, 0.5f).SetAutoKill(false);
    // Twice the duration, so the tween has been complete for some frames and a system that removed
    // it late would still be caught.
    Run(4, 0.25f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    EXPECT_EQ(obj.transform().localScale(), Vec3(2));
    // A finished tween that is kept still counts as one of the target's tweens and still knows its
    // start value.
    EXPECT_EQ(tweens.Rewind(obj), 1);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
    EXPECT_FALSE(h.IsActive());
}

// ---- Destroyed targets ----

TEST_F(TweenTest, TargetDestroyedMidTweenStopsSilently) {
    Object& doomed = rt.scene().Create("Doomed");
    Object& later = rt.scene().Create("Later");
    bool completed = false;
    tweens.Scale(doomed, 2.0f, 1.0f).OnComplete([&] { completed = true; });
    float value = 0.0f;
    // This tween changes a local variable, not the object. SetTarget alone makes its life depend
    // on later.
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(later);
    rt.Frame(0.25f);
    LogCapture log;
    rt.scene().DestroyImmediate(doomed);
    rt.scene().Destroy(later); // at the end of this frame
    rt.Frame(0.25f);
    // Read after the frame, because later lives until the end of it and its tween may still move
    // the value once more.
    const float valueAtDestruction = value;
    Run(4, 0.25f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(value, valueAtDestruction);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// ---- Failure boundary ----

TEST_F(TweenTest, ThrowingOnCompleteIsLoggedAndTheSystemGoesOn) {
    Object& other = rt.scene().Create("Other");
    bool otherCompleted = false;
    tweens.Scale(obj, 2.0f, 0.5f).OnComplete([] { throw std::runtime_error("no money"); });
    tweens.Scale(other, 2.0f, 0.5f).OnComplete([&] { otherCompleted = true; });
    LogCapture log;
    // Both tweens end in the second frame, so the throw and the other completion fall in the same
    // pass.
    Run(2, 0.25f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("OnComplete"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("'Target'"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("no money"), std::string::npos);
    EXPECT_TRUE(otherCompleted);
    // Still working afterwards.
    tweens.Scale(obj, 3.0f, 0.25f);
    rt.Frame(0.25f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(3));
}

TEST_F(TweenTest, ThrowingSetterStopsOnlyItsTween) {
    tweens.To([] { return 0.0f; }, [](float) { throw std::logic_error("no vignette"); }, 1.0f, 1.0f);
    tweens.Scale(obj, 2.0f, 0.5f);
    LogCapture log;
    Run(2, 0.25f);
    EXPECT_TRUE(log.Contains("no vignette"));
    EXPECT_EQ(log.Lines().size(), 1u); // once: the failing tween is stopped
    EXPECT_EQ(obj.transform().localScale(), Vec3(2));
}

TEST_F(TweenTest, ThrowingDelayedCallIsLogged) {
    bool next = false;
    // An int carries no message to log, unlike a std::exception, so the log has to fall back on
    // fixed words. The second call is due in the same frame and must still run.
    tweens.DelayedCall(0.1f, [] { throw 42; });
    tweens.DelayedCall(0.1f, [&] { next = true; });
    LogCapture log;
    rt.Frame(0.1f);
    EXPECT_TRUE(log.Contains("unknown exception"));
    EXPECT_TRUE(next);
}

// ---- Timing of tweens made during a pass ----

TEST_F(TweenTest, TweenMadeInACallbackStartsNextFrame) {
    obj.transform().SetLocalScale(Vec3(1));
    // Linear easing makes the expected value simple: 0.25 s of 0.5 s is half way from 1 to 2,
    // which is 1.5. A tween advanced in the pass that made it would already show that in the first
    // frame.
    tweens.DelayedCall(0.25f, [&] { tweens.Scale(obj, 2.0f, 0.5f).SetEase(Ease::Linear); });
    rt.Frame(0.25f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
    rt.Frame(0.25f);
    ExpectNear(obj.transform().localScale(), Vec3(1.5f));
}

TEST_F(TweenTest, DelayedCallMadeInADelayedCallWaitsItsFullTime) {
    int stage = 0;
    tweens.DelayedCall(0.2f, [&] {
        stage = 1;
        tweens.DelayedCall(0.2f, [&] { stage = 2; });
    });
    // The outer call fires at 0.2 s and the inner one counts from there: not yet due at 0.3 s, due
    // at 0.4 s.
    Run(2, 0.1f);
    EXPECT_EQ(stage, 1);
    rt.Frame(0.1f);
    EXPECT_EQ(stage, 1);
    rt.Frame(0.1f);
    EXPECT_EQ(stage, 2);
}

TEST_F(TweenTest, NewerTweenOfTheSameValueWritesLast) {
    // A press shrinks the button; the release bounce made later must win while both run.
    obj.transform().SetLocalScale(Vec3(1));
    tweens.Scale(obj, 0.95f, 0.1f);
    rt.Frame(0.05f);
    tweens.CreateSequence().Append(tweens.Scale(obj, 1.1f, 0.016f)).Append(tweens.Scale(obj, 1.0f, 0.1f));
    // This frame completes the first step of the sequence exactly, at 1.1, while the older tween
    // is at 0.066 s of 0.1 s and still writing a value below 1.
    rt.Frame(0.016f);
    ExpectNear(obj.transform().localScale(), Vec3(1.1f));
}

// ---- Pool ----

TEST_F(TweenTest, FinishedTweensFreeTheirSlotsAndStaleHandlesDoNothing) {
    TweenHandle first = tweens.Scale(obj, 2.0f, 0.1f);
    rt.Frame(0.1f);
    EXPECT_FALSE(first.IsActive());
    const size_t pool = tweens.PoolSize();
    // Each round starts a scale tween and a sequence with its contents, and the one frame finishes
    // them all. The limit checked afterwards is therefore what one round needs at once, not a
    // hundred times that.
    for (int i = 0; i < 100; ++i) {
        tweens.Scale(obj, 1.0f + static_cast<float>(i % 2), 0.1f);
        tweens.CreateSequence().Append(tweens.LocalMove(obj, Vec3(1), 0.05f)).AppendCallback([] {});
        rt.Frame(0.1f);
    }
    EXPECT_EQ(tweens.PoolSize(), std::max<size_t>(pool, 4u)); // slots are reused, the pool does not grow

    // The first handle's slot now holds another tween; the stale handle must not reach it.
    TweenHandle current = tweens.Scale(obj, 5.0f, 1.0f);
    first.Kill();
    // If this reached the current tween, its completion would throw and leave a line in the log,
    // which is checked to be empty.
    first.SetEase(Ease::InBack).OnComplete([] { throw std::runtime_error("stale"); });
    EXPECT_TRUE(current.IsActive());
    LogCapture log;
    Run(4, 0.25f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(5));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, KillAllStopsEverything) {
    bool called = false;
    tweens.Scale(obj, 2.0f, 1.0f);
    tweens.DelayedCall(0.1f, [&] { called = true; });
    tweens.CreateSequence().AppendInterval(0.1f).AppendCallback([&] { called = true; });
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // Passes both 0.1 s waits, so a surviving delayed call or sequence would set the flag.
    Run(2, 0.1f);
    EXPECT_FALSE(called);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
}

} // namespace
} // namespace eng::test
