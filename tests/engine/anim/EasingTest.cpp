/*
 * Checks the easing functions, which map a progress from 0 to 1 onto an eased progress, both by
 * single known values and by properties that hold over the whole range. The properties are exact
 * ends, mirrored pairs, symmetry about the middle, and monotonic growth except for the Back
 * family, which overshoots. The conversion between eases and their names is checked as well.
 */
#include "engine/anim/Easing.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

using eng::Ease;
using eng::Evaluate;

// The tests of ends, growth and names walk this list, so an ease that is not entered here escapes
// them without any failure.
constexpr std::array kAllEases{Ease::Linear,   Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                               Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic, Ease::OutBack,
                               Ease::InBack,   Ease::InOutBack, Ease::InSine,     Ease::OutSine,
                               Ease::InOutSine};

TEST(Easing, EveryEaseStartsAtExactlyZeroEndsAtExactlyOneAndClamps) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(std::string(eng::EaseName(e)));
        // The ends are compared exactly, so an animation comes to rest on its target with no
        // rounding left over. Progress outside the range is clamped, and NaN counts as the start.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 7.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f);
    }
}

struct KnownValue {
    Ease ease;
    float t;
    float expected;
};

class EasingValue : public testing::TestWithParam<KnownValue> {};

TEST_P(EasingValue, MatchesTheFormula) {
    const KnownValue& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << eng::EaseName(c.ease) << " at " << c.t;
}

// InOutQuad shows the two halves: 2 × 0.25² = 0.125 at a quarter and 1 − 2 × 0.25² = 0.875 at
// three quarters. OutBack lies above 1 and InBack below 0 at the middle by the same 0.0876975.
INSTANTIATE_TEST_SUITE_P(
    Cases, EasingValue,
    testing::Values(KnownValue{Ease::Linear, 0.3f, 0.3f}, KnownValue{Ease::InQuad, 0.5f, 0.25f},
                    KnownValue{Ease::OutQuad, 0.5f, 0.75f}, KnownValue{Ease::InOutQuad, 0.25f, 0.125f},
                    KnownValue{Ease::InOutQuad, 0.75f, 0.875f}, KnownValue{Ease::InCubic, 0.5f, 0.125f},
                    KnownValue{Ease::OutCubic, 0.5f, 0.875f}, KnownValue{Ease::InOutCubic, 0.25f, 0.0625f},
                    KnownValue{Ease::InOutCubic, 0.5f, 0.5f}, KnownValue{Ease::OutBack, 0.5f, 1.0876975f},
                    KnownValue{Ease::InBack, 0.5f, -0.0876975f}, KnownValue{Ease::InOutBack, 0.5f, 0.5f},
                    KnownValue{Ease::InSine, 0.5f, 0.2928932f}, KnownValue{Ease::OutSine, 0.5f, 0.7071068f},
                    KnownValue{Ease::InOutSine, 0.25f, 0.1464466f}, KnownValue{Ease::InOutSine, 0.5f, 0.5f}));

// Turning an in ease by half a turn gives its out ease: OutQuad at 0.5 is 1 − InQuad(0.5) = 0.75.
TEST(Easing, OutEasesMirrorTheirInEases) {
    const std::array<std::pair<Ease, Ease>, 4> pairs{{{Ease::InQuad, Ease::OutQuad},
                                                      {Ease::InCubic, Ease::OutCubic},
                                                      {Ease::InBack, Ease::OutBack},
                                                      {Ease::InSine, Ease::OutSine}}};
    for (const auto& [in, out] : pairs)
        for (float t = 0.05f; t < 1.0f; t += 0.05f)
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f)
                << eng::EaseName(out) << " " << t;
}

TEST(Easing, InOutEasesAreSymmetricAndContinuousAtTheMiddle) {
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack, Ease::InOutSine}) {
        SCOPED_TRACE(std::string(eng::EaseName(e)));
        for (float t = 0.05f; t < 1.0f; t += 0.05f)
            EXPECT_NEAR(Evaluate(e, t) + Evaluate(e, 1.0f - t), 1.0f, 1e-5f);
        // An in-out ease changes from one half to the other at 0.5, so values just either side
        // must nearly agree or the motion would jump there.
        EXPECT_NEAR(Evaluate(e, 0.49999f), Evaluate(e, 0.50001f), 1e-3f);
    }
}

TEST(Easing, BackEasesOvershootByAboutTenPercentAndOthersStayMonotonic) {
    float outMax = 0.0f, inMin = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.0f;
        outMax = std::max(outMax, Evaluate(Ease::OutBack, t));
        inMin = std::min(inMin, Evaluate(Ease::InBack, t));
    }
    EXPECT_GT(outMax, 1.09f);
    EXPECT_LT(outMax, 1.11f);
    EXPECT_LT(inMin, -0.09f);
    EXPECT_GT(inMin, -0.11f);

    for (Ease e : kAllEases) {
        // The Back eases leave the range from 0 to 1 by design, so they cannot pass the check that
        // no sample is below the one before it.
        if (e == Ease::OutBack || e == Ease::InBack || e == Ease::InOutBack) continue;
        float previous = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            const float v = Evaluate(e, i / 200.0f);
            EXPECT_GE(v, previous) << eng::EaseName(e) << " at " << i / 200.0f;
            previous = v;
        }
    }
}

// A name is matched with its exact case, and an unknown or empty one gives an empty optional
// instead of a default ease.
TEST(Easing, NamesRoundTripAndUnknownNamesAreNothing) {
    for (Ease e : kAllEases)
        EXPECT_EQ(eng::EaseFromName(eng::EaseName(e)), e);
    EXPECT_EQ(eng::EaseName(Ease::OutBack), "OutBack");
    EXPECT_FALSE(eng::EaseFromName("outback").has_value());
    EXPECT_FALSE(eng::EaseFromName("").has_value());
}

} // namespace
