// Sequences: append and join timing, callbacks and intervals in order, and what Kill and Rewind
// of a target do to the sequences that animate it.
#include "engine/core/Log.h"
#include "tests/engine/tween/TweenFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace eng::test {
namespace {

// Drives sequences through the fixture's runtime in frames of known length and compares the
// target's transform and the recorded events with values worked out by hand. The constructor gives
// the target a scale of 1 and a z of 4, the starting values the first test's arithmetic relies on.
// Callbacks made by Note append to the shared event list, so one comparison checks both which
// callbacks ran and in what order. Nothing advances between frames, so a test can change the
// target, the time scale or the scene before the next step.
class SequenceTest : public TweenTest {
protected:
    SequenceTest() {
        obj.transform().SetLocalScale(Vec3(1));
        obj.transform().SetLocalPosition(Vec3(0, 0, 4));
    }
    std::vector<std::string> events;
    // The returned callback holds its own copy of the text but points back at the fixture, so it
    // must not run after the test object is gone.
    auto Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

TEST_F(SequenceTest, AppendRunsAfterAndJoinRunsAlongside) {
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Scale(obj, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("grow")))
        .Join(tweens.LocalMove(obj, Vec3(0, 0, 0), 0.5f).SetEase(Ease::Linear).OnComplete(Note("move")))
        .Append(tweens.Scale(obj, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("shrink")))
        .AppendCallback(Note("callback"))
        .OnComplete(Note("done"));
    // The joined move lies inside the first second and the callback takes no time, so the length
    // is 1 + 1 = 2 seconds.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);

    struct Step {
        float scale;
        float z;
        std::vector<std::string> events;
    };
    // Each row is the state after another 0.25 s, with events accumulated since the start. In the
    // first row the scale is 1 + 1 * 0.25 = 1.25, and the 0.5 s move is already halfway, from z 4
    // to 2.
    const Step steps[] = {
        {1.25f, 2.0f, {}},
        {1.5f, 0.0f, {"move"}},
        {1.75f, 0.0f, {"move"}},
        {2.0f, 0.0f, {"move", "grow"}},
        {1.5f, 0.0f, {"move", "grow"}}, // the second scale tween starts from 2, where the first ended
        {1.0f, 0.0f, {"move", "grow"}},
        {0.5f, 0.0f, {"move", "grow"}},
        {0.0f, 0.0f, {"move", "grow", "shrink", "callback", "done"}},
    };
    for (const Step& step : steps) {
        rt.Frame(0.25f);
        EXPECT_NEAR(obj.transform().localScale().x, step.scale, 1e-5f) << rt.time().time;
        EXPECT_NEAR(obj.transform().localPosition().z, step.z, 1e-5f) << rt.time().time;
        EXPECT_EQ(events, step.events) << rt.time().time;
    }
    // Finishing releases the sequence and the tweens placed in it, so nothing remains active.
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(SequenceTest, OneLongFrameRunsEveryStepInOrder) {
    // The discard: scale and move together, then shrink, then the refund, all within one frame.
    obj.transform().SetLocalScale(Vec3(1.2f));
    // The steps take 0.23 + 0.1 = 0.33 s, so the single one-second frame below crosses all their
    // boundaries. The second scale must still run after the first, or the object would not end at
    // zero.
    tweens.CreateSequence()
        .Append(tweens.Scale(obj, Vec3(1), 0.23f))
        .Join(tweens.LocalMove(obj, Vec3(0), 0.23f))
        .Append(tweens.Scale(obj, Vec3(0), 0.1f).OnComplete(Note("shrunk")))
        .AppendCallback(Note("refund"))
        .OnComplete(Note("done"));
    rt.Frame(1.0f);
    // Exact comparison: a step that is overrun must apply its end value itself, not one close to
    // it.
    EXPECT_EQ(obj.transform().localScale(), Vec3(0));
    EXPECT_EQ(obj.transform().localPosition(), Vec3(0));
    EXPECT_EQ(events, (std::vector<std::string>{"shrunk", "refund", "done"}));
}

TEST_F(SequenceTest, CallbacksAndIntervalsKeepTheirPlaces) {
    // Callbacks take no time, so b and c share the 0.5 s mark and keep the order they were
    // appended in. The trailing interval still counts, which holds "done" back until 1.0 s.
    tweens.CreateSequence()
        .AppendCallback(Note("a"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("b"))
        .AppendCallback(Note("c"))
        .AppendInterval(0.5f)
        .OnComplete(Note("done"));
    rt.Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"a"}));
    rt.Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
    rt.Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c"}));
    rt.Frame(0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c", "done"}));
}

TEST_F(SequenceTest, AThrowingCallbackIsLoggedAndTheSequenceGoesOn) {
    LogCapture log;
    tweens.CreateSequence()
        .AppendCallback([] { throw std::runtime_error("boom"); })
        .Append(tweens.Scale(obj, 3.0f, 0.5f))
        .AppendCallback(Note("after"));
    // Three frames make 0.75 s, enough to pass the 0.5 s scale and reach the second callback.
    Run(3, 0.25f);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(events, (std::vector<std::string>{"after"}));
    EXPECT_EQ(obj.transform().localScale(), Vec3(3));
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhilePaused) {
    // SetUpdate(true) puts the whole sequence on unscaled time, so the interval elapses although
    // the time scale is zero.
    tweens.CreateSequence().AppendInterval(0.5f).AppendCallback(Note("tick")).SetUpdate(true);
    rt.time().timeScale = 0.0f;
    Run(2, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"tick"}));
}

TEST_F(SequenceTest, KillOfAnAnimatedTargetKillsTheWholeSequence) {
    Object& other = rt.scene().Create("Other");
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Scale(other, 2.0f, 1.0f)).Join(tweens.Scale(obj, 2.0f, 1.0f)).OnComplete(Note("done"));
    rt.Frame(0.25f);
    const Vec3 otherScale = other.transform().localScale();
    // The result is 1 although two tweens stop: the one on the other object ends because it shares
    // the sequence.
    EXPECT_EQ(tweens.Kill(obj), 1);
    EXPECT_FALSE(seq.IsActive());
    // Two more seconds would have finished the one-second sequence, so an unchanged scale and no
    // "done" show that it really stopped.
    Run(8, 0.25f);
    EXPECT_EQ(other.transform().localScale(), otherScale);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, RewindPutsEveryTargetOfTheSequenceBack) {
    Object& other = rt.scene().Create("Other");
    other.transform().SetLocalPosition(Vec3(1, 2, 3));
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Scale(obj, 2.0f, 0.5f))
        .Append(tweens.Scale(obj, 5.0f, 0.5f))
        .Join(tweens.LocalMove(other, Vec3(9), 0.5f))
        .OnComplete(Note("done"));
    // At 0.75 s the second step, which runs from 0.5 to 1.0 s, is halfway.
    Run(3, 0.25f); // into the second scale tween
    EXPECT_GT(obj.transform().localScale().x, 2.0f);
    EXPECT_EQ(tweens.Rewind(obj), 1);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1)); // the first tween's start, not the second's
    EXPECT_EQ(other.transform().localPosition(), Vec3(1, 2, 3));
    // Another full second passes to show that a rewound sequence does not start playing again.
    Run(4, 0.25f);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, ATargetDestroyedInsideASequenceOnlyStopsItsTween) {
    Object& art = rt.scene().Create("Art");
    tweens.CreateSequence()
        .Append(tweens.Scale(art, 0.0f, 0.5f))
        .AppendCallback(Note("refund"))
        .OnComplete(Note("done"));
    rt.Frame(0.25f);
    rt.scene().DestroyImmediate(art);
    // Capturing starts after the destruction, so it checks the log of the remaining frames only.
    LogCapture log;
    // This reaches 0.75 s, past the 0.5 s the lost tween would have taken, so the steps behind it
    // must have run.
    Run(2, 0.25f);
    EXPECT_EQ(events, (std::vector<std::string>{"refund", "done"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SequenceTest, OnlyNewTweensCanBePlaced) {
    TweenHandle running = tweens.Scale(obj, 2.0f, 1.0f);
    // One frame starts the tween, after which it no longer counts as new and cannot be placed.
    rt.Frame(0.1f);
    Sequence seq = tweens.CreateSequence();
    EXPECT_THROW(seq.Append(running), std::invalid_argument);
    TweenHandle placed = tweens.LocalMove(obj, Vec3(1), 1.0f);
    seq.Append(placed);
    // A tween belongs to at most one sequence, so a second one refuses it.
    EXPECT_THROW(tweens.CreateSequence().Join(placed), std::invalid_argument);
    // Here the third argument is a speed rather than a duration, and a sequence does not accept
    // such a tween.
    EXPECT_THROW(seq.Append(tweens.Rotate(obj, Vec3(0, 90, 0), 10.0f).SetSpeedBased()),
                 std::invalid_argument);
    EXPECT_THROW(seq.AppendInterval(-1.0f), std::invalid_argument);

    Sequence finished = tweens.CreateSequence();
    rt.Frame(0.1f); // an empty sequence ends at its first step
    EXPECT_FALSE(finished.IsActive());
    // An ended sequence refuses tweens and callbacks alike instead of starting again.
    EXPECT_THROW(finished.Append(tweens.Scale(obj, 1.0f, 1.0f)), std::invalid_argument);
    EXPECT_THROW(finished.AppendCallback([] {}), std::invalid_argument);
}

} // namespace
} // namespace eng::test
