// The lawns' rules: when a new lawn can start, each lawn's multiplier and look with the last
// repeating, payments with the multiplier, and the checks of the designer's list.
#include "game/data/LawnRules.h"

#include <gtest/gtest.h>

namespace {

// The threshold itself is not enough: with 3, levels of 4 pass and a single 3 blocks the new lawn.
// The empty list needs its own case, since a plain check that no part falls short would accept it.
TEST(LawnRules, ANewLawnStartsOnlyWithEveryPartAboveTheThreshold) {
    const struct Case {
        std::vector<std::int32_t> levels;
        bool can;
    } cases[] = {
        {{4, 4, 4, 4, 4}, true},
        {{4, 4, 4, 4, 3}, false},
        {{0, 0, 0, 0, 0}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::CanStartNewLawn(c.levels, 3), c.can);
}

TEST(LawnRules, EachLawnHasItsEntryAndTheLastRepeats) {
    game::LawnConfig c;
    c.earnMultipliers = {1.0f, 2.0f, 3.5f};
    // Two looks stand against three multipliers on purpose, because each list repeats its own last
    // entry. Lawn 7 therefore takes the second look and the 3.5 multiplier.
    c.looks = {{}, {{1, 0, 0, 1}, {0, 1, 0, 1}}};
    const struct Case {
        std::int32_t lawn;
        float multiplier;
    } cases[] = {{1, 1.0f}, {2, 2.0f}, {3, 3.5f}, {4, 3.5f}, {100, 3.5f}, {0, 1.0f}, {-5, 1.0f}};
    // Lawns count from 1, and numbers below that take the first entry instead of reading before
    // the list.
    for (const Case& k : cases)
        EXPECT_EQ(game::LawnMultiplier(c, k.lawn), k.multiplier) << k.lawn;
    EXPECT_EQ(game::LawnLook(c, 7)->grass.r, 1.0f) << "the last look repeats";
    EXPECT_FALSE(game::LawnLook(game::LawnConfig{}, 2)) << "no looks: the scene's own";
}

// 15 times 3.5 is 52.5 and pays 52. Doubling INT32_MAX would not fit, so the result stays at the
// maximum instead of wrapping to a negative payment.
TEST(LawnRules, APaymentIsMultipliedRoundedDownAndHeldAt32Bits) {
    EXPECT_EQ(game::Multiplied(15, 1.0f), 15);
    EXPECT_EQ(game::Multiplied(15, 3.5f), 52);
    EXPECT_EQ(game::Multiplied(500, 24.0f), 12000);
    EXPECT_EQ(game::Multiplied(INT32_MAX, 2.0f), INT32_MAX);
}

TEST(LawnRules, RefusesAListThatCannotBePlayed) {
    game::LawnConfig c;
    EXPECT_NO_THROW(c.Validate("cfg"));
    // In order: no entry at all, a first lawn that does not pay 1, a drop from 1 to 0.5, and a
    // multiplier that is too large.
    const std::vector<std::vector<float>> bad = {{}, {2.0f}, {1.0f, 0.5f}, {1.0f, 5000.0f}};
    for (const auto& m : bad) {
        c.earnMultipliers = m;
        EXPECT_THROW(c.Validate("cfg"), std::invalid_argument) << m.size();
    }
}

} // namespace
