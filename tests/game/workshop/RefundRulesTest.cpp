// The refund of a discarded part.
#include "game/workshop/RefundRules.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(RefundRules, AQuarterOfThePriceDoublingPerLevel) {
    struct Case {
        const char* name;
        int price, lv, refund;
    } cases[] = {
        {"level 1 at the first price: 5.75", 23, 1, 6},
        {"level 2 at the first price", 23, 2, 12},
        {"level 3 at the first price", 23, 3, 23},
        {"level 4 at the first price", 23, 4, 46},
        {"level 1 at the second price: 17.25", 69, 1, 17},
        {"level 2 at the second price: 34.5, half to even", 69, 2, 34},
        {"nothing costs nothing", 0, 3, 0},
        {"limited to 32 bits", 2000000000, 30, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::DecideRefund(c.price, c.lv), c.refund) << c.name;
}

} // namespace
