/*
 * Checks curves made of keys that each hold a time, a value, an in slope and an out slope, joined
 * by cubic pieces. Tables of cases cover evaluation inside, on and outside the keys, and separate
 * tests cover the slopes, the factories and the editing of keys. Curves are also written to JSON
 * and read back, and malformed input has to fail with a message that names the faulty member. Both
 * case tables turn their readable names into test names.
 */
#include "engine/anim/AnimationCurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

using eng::AnimationCurve;
using eng::Keyframe;

// Slope of the curve just left and right of `t`, by one-sided differences.
float SlopeLeft(const AnimationCurve& c, float t) {
    // The step of 1e-3 stays on one side of `t`, so a key whose two slopes differ is not averaged.
    // The result is slightly off on a bent curve, which is why callers allow a tolerance.
    return (c.Evaluate(t) - c.Evaluate(t - 1e-3f)) / 1e-3f;
}
float SlopeRight(const AnimationCurve& c, float t) {
    return (c.Evaluate(t + 1e-3f) - c.Evaluate(t)) / 1e-3f;
}

struct ValueCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveValue : public testing::TestWithParam<ValueCase> {};

TEST_P(CurveValue, EvaluatesToTheKnownValue) {
    const ValueCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

// Each key is time, value, in slope, out slope. The middle key has steep, opposite slopes, yet
// evaluating exactly at its time must still give its value, 3.
const AnimationCurve
    kThreeKeys({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 5.0f, -5.0f}, {4.0f, -2.0f, 0.0f, 0.0f}});
// Out slope 2 at the left key and in slope -1 at the right key over an interval of 2: at the
// middle the tangent terms add 0.125 * 2 * 2 and -0.125 * 2 * -1 to the plain 2.
const AnimationCurve kSloped({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 4.0f, -1.0f, 0.0f}});

// With flat tangents a quarter of the way gives 3 × 0.25² − 2 × 0.25³ = 0.15625 of the rise, and
// 0.15625 × 4 = 0.625. Outside the keys the end value is held and the slopes are ignored, so the
// single key with slope 3 gives 7 on both sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveValue,
    testing::Values(
        ValueCase{"empty curve", AnimationCurve(), 0.5f, 0.0f},
        ValueCase{"empty curve far out", AnimationCurve(), -100.0f, 0.0f},
        ValueCase{"one key before it", AnimationCurve({{1.0f, 7.0f, 3.0f, 3.0f}}), -5.0f, 7.0f},
        ValueCase{"one key after it", AnimationCurve({{1.0f, 7.0f, 3.0f, 3.0f}}), 9.0f, 7.0f},
        ValueCase{"at first key", kThreeKeys, 0.0f, 1.0f}, ValueCase{"at middle key", kThreeKeys, 1.0f, 3.0f},
        ValueCase{"at last key", kThreeKeys, 4.0f, -2.0f},
        ValueCase{"before first key", kThreeKeys, -3.0f, 1.0f},
        ValueCase{"after last key", kThreeKeys, 50.0f, -2.0f},
        ValueCase{"flat tangents, middle", AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f), 1.0f, 2.0f},
        ValueCase{"flat tangents, quarter", AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f), 0.5f, 0.625f},
        ValueCase{"tangents scaled by the interval", kSloped, 1.0f, 2.75f},
        ValueCase{"linear, middle", AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f), 2.0f, 15.0f},
        ValueCase{"linear, quarter", AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f), 1.5f, 12.5f},
        ValueCase{"linear, held after", AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f), 4.0f, 20.0f},
        ValueCase{"constant inside", AnimationCurve::Constant(0.0f, 1.0f, 0.3f), 0.6f, 0.3f},
        ValueCase{"NaN time is the first key", kThreeKeys, std::nanf(""), 1.0f}),
    [](const testing::TestParamInfo<ValueCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "linear, middle"
        // becomes "linear__middle". Names must stay different after this replacement. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(AnimationCurve, InAndOutTangentsAreTheSlopesOnTheirSides) {
    // These slopes reduce the left piece to t³ and the right one to (1 − t)², with t counted from
    // the start of each piece. The differences are then about 2.997 and −1.999, well within 0.02.
    const AnimationCurve c({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 3.0f, -2.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(SlopeLeft(c, 1.0f), 3.0f, 0.02f);
    EXPECT_NEAR(SlopeRight(c, 1.0f), -2.0f, 0.02f);
}

TEST(AnimationCurve, EaseInOutHasFlatEndsAndLinearIsStraight) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(SlopeRight(ease, 0.0f), 0.0f, 0.01f);
    EXPECT_NEAR(SlopeLeft(ease, 1.0f), 0.0f, 0.01f);
    const AnimationCurve line = AnimationCurve::Linear(0.0f, -1.0f, 4.0f, 7.0f);
    // The line rises from -1 to 7 over 4, a slope of 2. Steps of 0.25 are exact in binary, so the
    // loop does reach the end at 4.
    for (float t = 0.0f; t <= 4.0f; t += 0.25f)
        EXPECT_NEAR(line.Evaluate(t), -1.0f + 2.0f * t, 1e-5f) << t;
}

// A zero length, a reversed interval and a NaN end are tried in turn. NaN makes every ordering
// comparison false, so a check that asks only whether the end is at or before the start would let
// it through.
TEST(AnimationCurve, FactoriesRejectAnEmptyOrReversedInterval) {
    EXPECT_THROW(AnimationCurve::Linear(1.0f, 0.0f, 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(AnimationCurve::Constant(2.0f, 1.0f, 0.0f), std::invalid_argument);
    EXPECT_THROW(AnimationCurve::EaseInOut(0.0f, 0.0f, std::nanf(""), 1.0f), std::invalid_argument);
}

// Key times must strictly increase, so both a step back and a repeated time are refused, and so
// are a NaN value and an infinite slope.
TEST(AnimationCurve, ConstructorRejectsBadKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_THROW(AnimationCurve({{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}}), std::invalid_argument);
    EXPECT_THROW(AnimationCurve({{1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}), std::invalid_argument);
    EXPECT_THROW(AnimationCurve({{0.0f, std::nanf(""), 0.0f, 0.0f}}), std::invalid_argument);
    EXPECT_THROW(AnimationCurve({{0.0f, 0.0f, inf, 0.0f}}), std::invalid_argument);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRemoveKeyIsChecked) {
    AnimationCurve c;
    // AddKey returns the index at which the key was inserted: time 0 goes in front of time 2, then
    // time 1 lands between them at index 1.
    EXPECT_EQ(c.AddKey({2.0f, 20.0f}), 0u);
    EXPECT_EQ(c.AddKey({0.0f, 0.0f}), 0u);
    EXPECT_EQ(c.AddKey({1.0f, 10.0f}), 1u);
    ASSERT_EQ(c.KeyCount(), 3u);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_EQ(c.Keys()[1].time, 1.0f);
    EXPECT_EQ(c.Keys()[2].time, 2.0f);
    EXPECT_EQ(c.StartTime(), 0.0f);
    EXPECT_EQ(c.EndTime(), 2.0f);
    EXPECT_THROW(c.AddKey({1.0f, 5.0f}), std::invalid_argument);
    EXPECT_THROW(c.AddKey({std::nanf(""), 5.0f}), std::invalid_argument);
    // Index 3 is one past the last of three keys. That it is out of range also shows that the two
    // refused keys above were not added.
    EXPECT_THROW(c.RemoveKey(3), std::out_of_range);
    c.RemoveKey(1);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 10.0f); // flat keys 0 -> 20 over [0, 2]: half way
}

// The comparison is exact, with values such as 0.7f and a third that have no finite binary form,
// so the written text must carry enough digits to restore the same float.
TEST(AnimationCurveJson, RoundTripKeepsEveryKeyExactly) {
    const AnimationCurve original(
        {{-0.1f, 1e-7f, 0.3f, -3.3f}, {0.7f, 123456.78f, 1.0f / 3.0f, 2.5f}, {9.25f, -0.001f, 0.0f, 0.0f}});
    const AnimationCurve back = AnimationCurve::FromJsonText(original.ToJson().dump());
    EXPECT_EQ(back, original);
    EXPECT_EQ(AnimationCurve::FromJson(AnimationCurve().ToJson()), AnimationCurve());
}

// An absent "in" or "out" reads as 0, and the extra "name" beside "keys" is accepted. The keys
// equal those of kSloped, hence the same 2.75 in the middle.
TEST(AnimationCurveJson, ReadsTheDocumentedFormWithOptionalTangents) {
    const AnimationCurve c = AnimationCurve::FromJsonText(
        R"({"name": "jump", "keys": [{"t": 0, "v": 0, "out": 2}, {"t": 2, "v": 4, "in": -1}]})");
    ASSERT_EQ(c.KeyCount(), 2u);
    EXPECT_EQ(c.Keys()[0], (Keyframe{0.0f, 0.0f, 0.0f, 2.0f}));
    EXPECT_EQ(c.Keys()[1], (Keyframe{2.0f, 4.0f, -1.0f, 0.0f}));
    EXPECT_NEAR(c.Evaluate(1.0f), 2.75f, 1e-5f);
}

struct JsonErrorCase {
    const char* name;
    nlohmann::json json;
    const char* messagePart;
};

class CurveJsonError : public testing::TestWithParam<JsonErrorCase> {};

// FAIL leaves the test when nothing was thrown. An exception of another type is not caught here
// and fails the test as well.
TEST_P(CurveJsonError, IsRejectedWithAMessageNamingTheProblem) {
    const JsonErrorCase& c = GetParam();
    try {
        AnimationCurve::FromJson(c.json);
        FAIL() << c.name << ": no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos)
            << c.name << ": message was: " << e.what();
    }
}

nlohmann::json J(const char* text) {
    return nlohmann::json::parse(text);
}

// JSON text has no way to write NaN, so this case has to be built in memory.
nlohmann::json KeyWithNaN() {
    nlohmann::json key = {{"t", 0.0}, {"v", std::nan("")}};
    return {{"keys", nlohmann::json::array({key})}};
}

// The index in a message is that of the offending key: with times 0, 2, 1 it is keys[2], the first
// that is not later than its predecessor. The value 1e300 fits a double but exceeds the float
// range of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveJsonError,
    testing::Values(
        JsonErrorCase{"array instead of object", J("[[0, 1, 0, 0]]"), "not a JSON object"},
        JsonErrorCase{"no keys", J("{}"), "lacks \"keys\""},
        JsonErrorCase{"keys not an array", J(R"({"keys": 5})"), "\"keys\" is not an array"},
        JsonErrorCase{"key not an object", J(R"({"keys": [[0, 1]]})"), "keys[0] is not an object"},
        JsonErrorCase{"missing time", J(R"({"keys": [{"v": 1}]})"), "keys[0] lacks \"t\""},
        JsonErrorCase{"missing value", J(R"({"keys": [{"t": 0}]})"), "keys[0] lacks \"v\""},
        JsonErrorCase{"time as text", J(R"({"keys": [{"t": "0", "v": 1}]})"),
                      "keys[0].\"t\" is not a number"},
        JsonErrorCase{"NaN value", KeyWithNaN(), "keys[0].\"v\" is not a finite float"},
        JsonErrorCase{"beyond float range", J(R"({"keys": [{"t": 0, "v": 1, "out": 1e300}]})"),
                      "keys[0].\"out\" is not a finite float"},
        JsonErrorCase{"unsorted", J(R"({"keys": [{"t": 0, "v": 0}, {"t": 2, "v": 1}, {"t": 1, "v": 0}]})"),
                      "keys[2].\"t\" is not later"},
        JsonErrorCase{"repeated time", J(R"({"keys": [{"t": 1, "v": 0}, {"t": 1, "v": 1}]})"),
                      "keys[1].\"t\" is not later"},
        JsonErrorCase{"misspelt member", J(R"({"keys": [{"t": 0, "v": 0, "inn": 1}]})"),
                      "unknown member \"inn\""}),
    [](const testing::TestParamInfo<JsonErrorCase>& info) {
        // The same renaming as for the value cases, with the same need for names that stay
        // distinct.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The JSON library's own parse error is not a std::invalid_argument, so FromJsonText has to turn
// it into one for callers to handle bad text and bad content alike.
TEST(AnimationCurveJson, TextThatIsNotJsonIsAnInvalidArgument) {
    EXPECT_THROW(AnimationCurve::FromJsonText(R"({"keys": [)"), std::invalid_argument);
}

} // namespace
