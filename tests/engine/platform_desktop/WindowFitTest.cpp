#include "engine/platform/desktop/WindowFit.h"

#include <gtest/gtest.h>

namespace {

using eng::FitWindow;
using eng::ScreenRect;

// The game's portrait column, 540 x 1170 (9 : 19.5).
constexpr int kShapeW = 540, kShapeH = 1170;

struct ScreenCase {
    const char* name;
    ScreenRect workArea;
    ScreenRect expected;
};

TEST(WindowFit, OpensAtTheColumnsShapeWithinNineTenthsOfTheWorkArea) {
    const ScreenCase cases[] = {
        // A 768-px laptop with a 32-px panel at the top: 662 of 736 px high, centred below the panel.
        {"1366x768", {0, 32, 1366, 736}, {530, 69, 305, 662}},
        {"1920x1080", {0, 0, 1920, 1080}, {736, 54, 448, 972}},
        {"2560x1440", {0, 0, 2560, 1440}, {981, 72, 598, 1296}},
        // A second monitor to the right of the first: placed on its own work area.
        {"second monitor", {1920, 0, 1920, 1080}, {2656, 54, 448, 972}},
        // A narrow work area (a screen turned on its side and split) limits the width instead.
        {"narrow", {0, 0, 300, 1000}, {0, 175, 300, 650}},
        {"no work area reported", {0, 0, 0, 0}, {0, 0, 540, 1170}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect got = FitWindow(c.workArea, kShapeW, kShapeH);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        if (c.workArea.height > 0) {
            EXPECT_LE(got.height, c.workArea.height * 9 / 10);
            EXPECT_LE(got.width, c.workArea.width);
            EXPECT_GE(got.x, c.workArea.x);
            EXPECT_GE(got.y, c.workArea.y);
        }
    }
}

} // namespace
