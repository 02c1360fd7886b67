// The stepped wall clock: it stands still until advanced and never goes back.
#include "engine/core/WallClock.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(SteppedWallClock, MovesOnOnlyAsItIsAdvanced) {
    eng::SteppedWallClock clock(1000);
    EXPECT_EQ(clock.NowMs(), 1000);
    for (int i = 0; i < 60; ++i)
        clock.Advance(1.0 / 60.0);
    EXPECT_EQ(clock.NowMs(), 2000) << "sixty steps of a sixtieth are a second, without drift";
    clock.Advance(-5.0);
    clock.Advance(std::nan(""));
    EXPECT_EQ(clock.NowMs(), 2000) << "never back, never undefined";
}

} // namespace
