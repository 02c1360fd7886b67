/*
 * Checks how a surface is narrowed to a centred column when it is wider than a given aspect. A
 * table first exercises the pure calculation, including rounding and unusable sizes, and the
 * second test then checks that the screen object applies the same result as its size and aspect
 * change.
 */
#include "engine/camera/ScreenArea.h"

#include "engine/camera/Screen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace eng {
// Printed by failing expectations.
inline std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
    // Has to stand in the namespace of PixelRect, because GoogleTest finds the operator through
    // argument-dependent lookup.
    return os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
} // namespace eng

namespace {

using eng::PixelRect;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(CentredColumn, IsTheWholeSurfaceUpToTheWidestAspectAndACentredColumnAsTallAsItBeyond) {
    struct Case {
        const char* name;
        int width, height;
        float aspect;
        PixelRect expected;
    };
    const Case cases[] = {
        {"a phone upright, narrower", 540, 1170, 0.75f, {0, 0, 540, 1170}},
        {"exactly the aspect", 1080, 1440, 0.75f, {0, 0, 1080, 1440}},
        {"a pixel wider than the aspect: one bar pixel", 1081, 1440, 0.75f, {0, 0, 1080, 1440}},
        {"a phone turned", 2340, 1080, 0.75f, {765, 0, 810, 1080}},
        {"a wide desktop window: the odd pixel goes right", 1600, 900, 0.75f, {462, 0, 675, 900}},
        {"a pixel wider: equal bars", 1601, 900, 0.75f, {463, 0, 675, 900}},
        {"much wider", 8192, 16, 0.75f, {4090, 0, 12, 16}},
        {"one pixel high: a column one pixel wide", 100, 1, 0.75f, {49, 0, 1, 1}},
        {"no widest aspect fills", 2340, 1080, 0.0f, {0, 0, 2340, 1080}},
        {"a negative aspect fills", 2340, 1080, -1.0f, {0, 0, 2340, 1080}},
        {"an aspect that is not a number fills", 2340, 1080, kNaN, {0, 0, 2340, 1080}},
        {"an infinite aspect fills", 2340, 1080, kInfinity, {0, 0, 2340, 1080}},
        {"minimised: no pixels", 0, 0, 0.75f, {}},
        {"no width", 0, 1080, 0.75f, {}},
        {"no height", 1600, 0, 0.75f, {}},
        {"a negative size", -5, 100, 0.75f, {}},
    };
    for (const Case& c : cases) {
        const PixelRect r = eng::CentredColumn(c.width, c.height, c.aspect);
        EXPECT_EQ(r, c.expected) << c.name;
        // An empty result has no column to centre, so the bar checks do not apply to it.
        if (r.empty()) continue;
        // The column never leaves the surface, and its bars are equal to a pixel.
        EXPECT_GE(r.x, 0) << c.name;
        EXPECT_LE(r.x + r.width, c.width) << c.name;
        // Right bar minus left bar; an odd remainder allows a difference of one.
        EXPECT_LE(std::abs((c.width - r.x - r.width) - r.x), 1) << c.name;
    }
}

TEST(ScreenArea, FollowsTheSizeAndTheWidestAspect) {
    eng::Screen screen(1080, 2340);
    EXPECT_EQ(screen.area(), (PixelRect{0, 0, 1080, 2340})) << "fills until told otherwise";
    screen.SetWidestAspect(0.75f);
    EXPECT_EQ(screen.area(), (PixelRect{0, 0, 1080, 2340}));
    // The aspect set earlier survives the resize: 1080 * 0.75 = 810, with 765 pixels on either
    // side.
    screen.SetSize(2340, 1080); // the window made wide
    EXPECT_EQ(screen.area(), (PixelRect{765, 0, 810, 1080}));
    screen.SetWidestAspect(0.0f);
    EXPECT_EQ(screen.area(), (PixelRect{0, 0, 2340, 1080}));

    // Stricter than CentredColumn, which fills the surface for the same values instead of
    // throwing.
    for (float bad : {-0.5f, kNaN, kInfinity})
        EXPECT_THROW(screen.SetWidestAspect(bad), std::invalid_argument) << bad;
    EXPECT_EQ(screen.widestAspect(), 0.0f) << "a refused value changes nothing";
}

} // namespace
