#include "game/foundation/ShortAmount.h"

#include <gtest/gtest.h>
#include <string>

namespace game {
namespace {

using boost::multiprecision::cpp_int;

cpp_int Pow10(unsigned n) {
    return boost::multiprecision::pow(cpp_int(10), n);
}

// Every suffix and the edges around it, as the counter (down) and a price (up) show them.
TEST(ShortAmountTest, CounterRoundsDownAndPriceRoundsUp) {
    struct Case {
        cpp_int amount;
        std::string down;
        std::string up;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1K", "1K"},
        {1001, "1K", "1.01K"},
        {1035, "1.03K", "1.04K"},
        {1790, "1.79K", "1.79K"},
        {1999, "1.99K", "2K"},
        {2500, "2.5K", "2.5K"},
        {9999, "9.99K", "10K"},
        {25457, "25.4K", "25.5K"},
        {25944, "25.9K", "26K"},
        {99999, "99.9K", "100K"},
        {100000, "100K", "100K"},
        {100001, "100K", "101K"},
        {999000, "999K", "999K"},
        {999001, "999K", "1M"},
        {999999, "999K", "1M"},
        {1000000, "1M", "1M"},
        {1234567, "1.23M", "1.24M"},
        {2147483647, "2.14B", "2.15B"},
        {Pow10(12), "1T", "1T"},
        {Pow10(15) * 5 + 1, "5aa", "5.01aa"},
        {Pow10(18), "1ab", "1ab"},
        {Pow10(36) * 999, "999ah", "999ah"},
        {Pow10(39) - 1, "999ah", "1000ah"},
        {Pow10(39), "1000ah", "1000ah"},
        {Pow10(41) + 1, "100000ah", "101000ah"},
        {-1, "-1", "-1"},
        {-1999, "-2K", "-1.99K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.str());
        EXPECT_EQ(ShortAmount(c.amount, Rounding::Down), c.down);
        EXPECT_EQ(ShortAmount(c.amount, Rounding::Up), c.up);
    }
}

// Each suffix begins at its thousand: one less reads 999 of the suffix before when rounded down
// and 1 of the new one when rounded up; a half of it keeps its digit.
TEST(ShortAmountTest, EverySuffixBeginsAtItsThousand) {
    const char* suffixes[] = {"K", "M", "B", "T", "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah"};
    const char* before = "";
    for (unsigned i = 0; i < std::size(suffixes); ++i) {
        const cpp_int start = Pow10(3 * (i + 1));
        SCOPED_TRACE(suffixes[i]);
        EXPECT_EQ(ShortAmount(start, Rounding::Down), std::string("1") + suffixes[i]);
        EXPECT_EQ(ShortAmount(start - 1, Rounding::Down), std::string("999") + before);
        if (i > 0) {
            EXPECT_EQ(ShortAmount(start - 1, Rounding::Up), std::string("1") + suffixes[i]);
        }
        EXPECT_EQ(ShortAmount(start * 15 / 10, Rounding::Down), std::string("1.5") + suffixes[i]);
        before = suffixes[i];
    }
}

// A balance below a price never reads as at least the price: the counter's figure stays under
// the price's for every pair around each digit boundary.
TEST(ShortAmountTest, ABalanceShortOfThePriceNeverReadsAsCoveringIt) {
    const auto value = [](const std::string& text) {
        std::size_t end = 0;
        double v = std::stod(text, &end);
        const std::string suffix = text.substr(end);
        const std::string suffixes[] = {"", "K", "M", "B"};
        for (const std::string& s : suffixes) {
            if (s == suffix) return v;
            v *= 1000.0;
        }
        ADD_FAILURE() << "unexpected suffix in " << text;
        return v;
    };
    for (long long price = 2; price < 3'000'000'000LL; price = price * 3 / 2 + 7) {
        for (long long money : {price - 1, price - price / 300 - 1}) {
            if (money < 0) continue;
            SCOPED_TRACE(std::to_string(money) + " of " + std::to_string(price));
            EXPECT_LT(value(ShortAmount(money, Rounding::Down)), value(ShortAmount(price, Rounding::Up)));
        }
    }
}

} // namespace
} // namespace game
