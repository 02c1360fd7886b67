/*
 * Checks how BigNum shortens whole numbers of unlimited size to a label. Positive numbers are cut,
 * not rounded, to their leading one to three digits plus a unit from the symbol table, which moves
 * on one entry per factor of 1000. Negative numbers, and numbers too large for the table, come out
 * with all their digits, the latter with an error in the log. Round is tested on its own for its
 * range of digits.
 */
#include "game/foundation/BigNum.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace game {
namespace {

using boost::multiprecision::cpp_int;

// Exact at any size; from 10^19 on the powers no longer fit a signed 64-bit integer.
cpp_int Pow10(unsigned n) {
    return boost::multiprecision::pow(cpp_int(10), n);
}

TEST(BigNumTest, LabelsOfNamedValues) {
    struct Case {
        cpp_int num;
        std::string label;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1999, "1K"},
        {999999, "999K"},
        {1000000, "1M"},
        {2147483647, "2B"},
        {Pow10(12), "1T"},
        {Pow10(15), "1aa"},
        {Pow10(36), "1ah"},
        {999 * Pow10(36), "999ah"},
        {Pow10(39) - 1, "999ah"},
        {-5000, "-5000"},
        {-2147483648LL, "-2147483648"},
        {-Pow10(40), "-1" + std::string(40, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num.str());
        eng::LogCapture log;
        EXPECT_EQ(BigNum::NumDispose(c.num, 1), c.label);
        // Writing a negative number out in full is normal and logs nothing, unlike running past
        // the table.
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST(BigNumTest, EveryUnitFromItsFirstToItsLastValue) {
    for (unsigned step = 0; step < BigNum::symbol.size(); ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(BigNum::NumDispose(Pow10(3 * step), 1), "1" + BigNum::symbol[step]);
        EXPECT_EQ(BigNum::NumDispose(Pow10(3 * step + 3) - 1, 1), "999" + BigNum::symbol[step]);
        // Left out for step 0, where the 7 would not be cut off: 42 + 7 is 49.
        if (step > 0) {
            EXPECT_EQ(BigNum::NumDispose(Pow10(3 * step) * 42 + 7, 1), "42" + BigNum::symbol[step]);
        }
    }
    EXPECT_EQ(BigNum::symbol.back(), "ah");
}

TEST(BigNumTest, BeyondTheTableLogsAndShowsAllDigits) {
    // The table has 13 entries of three digits each, so 10^39, with its 40 digits, is the first
    // number without a unit.
    for (const cpp_int& num : {Pow10(39), Pow10(39) * 123 + 45, Pow10(200)}) {
        eng::LogCapture log;
        EXPECT_EQ(BigNum::NumDispose(num, 1), num.str());
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "超出单位表中的最大单位"), 1);
    }
    EXPECT_EQ(BigNum::NumDispose(Pow10(39), 1), "1" + std::string(39, '0'));
}

// Rounding runs in single precision, so 999 * 10^digit stays exact only up to 6 digits.
TEST(BigNumTest, LabelDoesNotDependOnDigit) {
    for (int digit = 0; digit <= 6; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(BigNum::NumDispose(999999, digit), "999K");
        EXPECT_EQ(BigNum::NumDispose(2147483647, digit), "2B");
        EXPECT_EQ(BigNum::NumDispose(-5000, digit), "-5000");
    }
}

TEST(BigNumTest, Round) {
    EXPECT_EQ(BigNum::Round(999, 1), 999.0f);
    EXPECT_EQ(BigNum::Round(-5000, 1), -5000.0f);
    EXPECT_EQ(BigNum::Round(999, 6), 999.0f);
    EXPECT_EQ(BigNum::Round(-214748365, 1), -214748365.0f); // past 2^31 inside: no 32-bit overflow
    EXPECT_EQ(BigNum::Round(0, 0), 0.0f);
    // About 9.2e18 * 10^18 is 9.2e36, still below the largest float, near 3.4e38.
    EXPECT_TRUE(std::isfinite(BigNum::Round(std::numeric_limits<std::int64_t>::max(), 18)));
    EXPECT_THROW(BigNum::Round(1, -1), std::out_of_range);
    // 10^18 is the last power of ten that fits a signed 64-bit integer, so 18 is accepted and 19
    // is refused.
    EXPECT_THROW(BigNum::Round(1, 19), std::out_of_range);
}

} // namespace
} // namespace game
