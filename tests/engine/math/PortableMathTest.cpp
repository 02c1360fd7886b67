// The engine's own sine, cosine, tangent, inverses and exponential against the C library's over
// the ranges the game uses and far beyond, with the special values (zeros of both signs,
// infinities, NaN, the edges of the domains).
#include "engine/math/PortableMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Within `ulps` units in the last place of the library's value (or 1e-300 absolutely near zero).
void ExpectClose(double ours, double library, double ulps, const char* what, double at) {
    const double tolerance =
        std::max(ulps * std::numeric_limits<double>::epsilon() * std::fabs(library), 1e-300);
    EXPECT_NEAR(ours, library, tolerance) << what << "(" << at << ")";
}

TEST(PortableMath, AgreesWithTheLibraryOverWideRanges) {
    for (int i = -200000; i <= 200000; ++i) {
        const double x = i * 0.00731; // about ±1462, every quadrant many times over
        // Away from their zeros, where a relative tolerance means nothing, sine and cosine
        // within 4 ulps; near a zero within 4 ulps of 1.
        EXPECT_NEAR(eng::Sin(x), std::sin(x), 4e-16 * std::max(1.0, std::fabs(x) / 100)) << x;
        EXPECT_NEAR(eng::Cos(x), std::cos(x), 4e-16 * std::max(1.0, std::fabs(x) / 100)) << x;
        if (std::fabs(std::cos(x)) > 1e-3) ExpectClose(eng::Tan(x), std::tan(x), 64, "tan", x);
    }
    for (int i = -20000; i <= 20000; ++i) {
        const double x = i / 20000.0;
        ExpectClose(eng::Asin(x), std::asin(x), 8, "asin", x);
        ExpectClose(eng::Acos(x), std::acos(x), 8, "acos", x);
        ExpectClose(eng::Atan(x * 50.0), std::atan(x * 50.0), 8, "atan", x * 50.0);
        ExpectClose(eng::Exp(x * 700.0), std::exp(x * 700.0), 8, "exp", x * 700.0);
    }
    for (int iy = -40; iy <= 40; ++iy)
        for (int ix = -40; ix <= 40; ++ix) {
            const double y = iy * 0.37, x = ix * 0.53;
            ExpectClose(eng::Atan2(y, x), std::atan2(y, x), 8, "atan2", y * 1000 + x);
        }
}

TEST(PortableMath, SinglePrecisionIsTheNearestFloatOrNextToIt) {
    for (int i = -100000; i <= 100000; ++i) {
        const float x = static_cast<float>(i) * 0.0137f;
        const auto near = [](float ours, double exact) {
            return std::fabs(static_cast<double>(ours) - exact) <=
                   std::numeric_limits<float>::epsilon() * std::max(std::fabs(exact), 1e-3);
        };
        EXPECT_TRUE(near(eng::Sin(x), std::sin(static_cast<double>(x)))) << x;
        EXPECT_TRUE(near(eng::Cos(x), std::cos(static_cast<double>(x)))) << x;
        const float unit = static_cast<float>(i) / 100000.0f;
        EXPECT_TRUE(near(eng::Acos(unit), std::acos(static_cast<double>(unit)))) << unit;
        EXPECT_TRUE(near(eng::Asin(unit), std::asin(static_cast<double>(unit)))) << unit;
        EXPECT_TRUE(near(eng::Exp(unit * 20.0f), std::exp(static_cast<double>(unit * 20.0f)))) << unit;
    }
}

TEST(PortableMath, SpecialValues) {
    struct Atan2Case {
        double y, x, expected;
    };
    const double pi = 3.14159265358979323846;
    const Atan2Case cases[] = {
        {0.0, 0.0, 0.0},      {-0.0, 0.0, -0.0},         {0.0, -0.0, pi},       {-0.0, -0.0, -pi},
        {1.0, 0.0, pi / 2},   {-1.0, 0.0, -pi / 2},      {0.0, -1.0, pi},       {-0.0, -1.0, -pi},
        {kInf, kInf, pi / 4}, {kInf, -kInf, 3 * pi / 4}, {-kInf, 1.0, -pi / 2}, {1.0, -kInf, pi},
        {1.0, kInf, 0.0},     {-1.0, -1.0, -3 * pi / 4}, {1.0, 1.0, pi / 4},
    };
    for (const Atan2Case& c : cases) {
        const double got = eng::Atan2(c.y, c.x);
        EXPECT_NEAR(got, c.expected, 1e-15) << c.y << ", " << c.x;
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.y << ", " << c.x;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {nan, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(eng::Sin(v)));
        EXPECT_TRUE(std::isnan(eng::Cos(v)));
        EXPECT_TRUE(std::isnan(eng::Tan(v)));
    }
    EXPECT_TRUE(std::isnan(eng::Atan2(nan, 1.0)));
    EXPECT_TRUE(std::isnan(eng::Asin(1.0000001)));
    EXPECT_TRUE(std::isnan(eng::Acos(-1.0000001)));
    EXPECT_TRUE(std::isnan(eng::Exp(nan)));
    EXPECT_EQ(eng::Exp(1000.0), kInf);
    EXPECT_EQ(eng::Exp(-1000.0), 0.0);
    EXPECT_EQ(eng::Exp(0.0), 1.0);
    EXPECT_EQ(eng::Sin(0.0), 0.0);
    EXPECT_EQ(eng::Cos(0.0), 1.0);
    EXPECT_EQ(eng::Acos(1.0), 0.0);
    EXPECT_NEAR(eng::Acos(-1.0), pi, 1e-15);
    EXPECT_NEAR(eng::Asin(1.0), pi / 2, 1e-15);
    EXPECT_NEAR(eng::Atan(kInf), pi / 2, 1e-15);
}

} // namespace
