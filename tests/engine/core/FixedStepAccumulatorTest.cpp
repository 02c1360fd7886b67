// Real time into fixed steps, on a fake clock: displays at 30, 60 and 144 Hz run the game at the
// same speed, a frame's jitter neither skips nor doubles steps for long, and a stall is capped.
#include "engine/core/FixedStepAccumulator.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <stdexcept>

namespace eng::test {
namespace {

constexpr double kStep = 1.0 / 60.0;

struct DisplayCase {
    const char* name;
    double hertz;
    std::map<int, int> stepsPerFrame; ///< how many frames take 0, 1, 2 … steps, over ten seconds
};

class FixedStepDisplays : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(FixedStepDisplays, TenSecondsOfFramesRunTenSecondsOfSteps) {
    const DisplayCase& c = GetParam();
    FixedStepAccumulator clock(kStep);
    const int frames = static_cast<int>(c.hertz * 10.0);
    int steps = 0;
    std::map<int, int> histogram;
    for (int i = 0; i < frames; ++i) {
        // The fake clock: the display's period with a little jitter either way, as a vsync'd
        // loop measures it.
        const double jitter = (i % 2 == 0 ? 1.0 : -1.0) * 0.0003;
        const int n = clock.Advance(1.0 / c.hertz + jitter);
        ++histogram[n];
        steps += n;
    }
    EXPECT_NEAR(steps, 600, 1) << "ten seconds of game time";
    EXPECT_EQ(histogram, c.stepsPerFrame);
    EXPECT_EQ(clock.droppedSeconds(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Displays, FixedStepDisplays,
                         ::testing::Values(DisplayCase{"Hz30", 30.0, {{2, 300}}},
                                           DisplayCase{"Hz60", 60.0, {{1, 600}}},
                                           // 144 Hz: five frames to two steps, so 5 in 12 frames take a step.
                                           DisplayCase{"Hz144", 144.0, {{0, 840}, {1, 600}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedStepAccumulator, AStallRunsAtMostTheCapAndDropsTheRest) {
    FixedStepAccumulator clock(kStep, 5);
    EXPECT_EQ(clock.Advance(2.0), 5) << "two seconds lost, five steps run";
    EXPECT_NEAR(clock.droppedSeconds(), 2.0 - 5 * kStep, 1e-9);
    EXPECT_EQ(clock.Advance(kStep), 1) << "then back to one step a frame";
    EXPECT_EQ(clock.Advance(kStep), 1);
}

TEST(FixedStepAccumulator, TimeThatDoesNotCountIsIgnoredAndBadSettingsAreRefused) {
    FixedStepAccumulator clock(kStep);
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(clock.Advance(bad), 0) << bad;
    EXPECT_EQ(clock.pendingSeconds(), 0.0);
    EXPECT_EQ(clock.Advance(kStep * 0.5), 0) << "half a step is kept";
    EXPECT_EQ(clock.Advance(kStep * 0.5), 1);
    EXPECT_THROW(FixedStepAccumulator(0.0), std::invalid_argument);
    EXPECT_THROW(FixedStepAccumulator(kStep, 0), std::invalid_argument);
}

} // namespace
} // namespace eng::test
