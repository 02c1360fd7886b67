// A paced loop with a hold on time: at a scale of 1 it runs the frames the plain accumulator
// runs, paused it runs none and keeps no time for later, a step runs exactly one frame, and a
// scale runs proportionally fewer or more frames.
#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>
#include <limits>

namespace eng::test {
namespace {

constexpr double kStep = 1.0 / 60.0;

int RunFor(FramePacer& pacer, double seconds, double frameSeconds = 1.0 / 60.0) {
    int frames = 0;
    for (double t = 0.0; t < seconds - 1e-9; t += frameSeconds)
        frames += pacer.Advance(frameSeconds);
    return frames;
}

TEST(FramePacer, AtAScaleOfOneItRunsWhatTheAccumulatorRuns) {
    FramePacer pacer(kStep);
    FixedStepAccumulator plain(kStep);
    for (int i = 0; i < 1000; ++i) {
        const double elapsed = (i % 7) * 0.004 + (i % 97 == 0 ? 0.5 : 0.0); // with a stall now and then
        ASSERT_EQ(pacer.Advance(elapsed), plain.Advance(elapsed)) << "frame " << i;
    }
}

TEST(FramePacer, PausedNothingRunsAndGoingOnDoesNotCatchUp) {
    FramePacer pacer(kStep);
    pacer.SetPaused(true);
    EXPECT_EQ(RunFor(pacer, 3.0), 0);
    pacer.SetPaused(false);
    EXPECT_EQ(pacer.Advance(1.0 / 60.0), 1) << "one frame's time, one frame";
}

TEST(FramePacer, AStepRunsExactlyOneFrameAndLeavesItPaused) {
    FramePacer pacer(kStep);
    pacer.Step();
    EXPECT_TRUE(pacer.paused());
    EXPECT_EQ(pacer.Advance(0.0), 1) << "even with no time passed";
    EXPECT_EQ(pacer.Advance(1.0), 0);
    pacer.Step();
    pacer.Step(); // asked twice before the loop came round: still one frame
    EXPECT_EQ(pacer.Advance(1.0), 1);
    EXPECT_EQ(pacer.Advance(1.0), 0);
}

TEST(FramePacer, AScaleRunsProportionallyFewerOrMoreFrames) {
    struct Case {
        double scale;
        double display; ///< hertz of the loop
        int frames;     ///< in ten seconds of real time
    };
    const Case cases[] = {{0.5, 60, 300},  {0.25, 144, 150},  {2.0, 60, 1200},
                          {4.0, 30, 2400}, {100.0, 60, 2400}, {0.0, 60, 38}};
    for (const Case& c : cases) {
        FramePacer pacer(kStep);
        pacer.SetScale(c.scale);
        EXPECT_NEAR(RunFor(pacer, 10.0, 1.0 / c.display), c.frames, 1) << "scale " << c.scale;
    }
    FramePacer pacer(kStep);
    pacer.SetScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(pacer.scale(), 1.0);
}

} // namespace
} // namespace eng::test
