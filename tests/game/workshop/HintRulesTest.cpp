// The choice of the first-time hint from what the player has done and can do.
#include "game/workshop/HintRules.h"

#include <gtest/gtest.h>

namespace {

using game::Hint;
using game::HintFacts;

// The order is upgrade, merge, buy, tap: the first one that is possible and not yet done wins. Tap
// needs no possibility, so it is the fallback until the player has tapped, after which None is
// left.
TEST(HintRules, TheMoveThatTakesTheGameOnComesFirstAndAMadeMoveIsNeverShown) {
    struct Case {
        const char* name;
        HintFacts facts;
        Hint expected;
    };
    // Facts that a case does not name keep their defaults, so a row lists only what differs from a
    // fresh start. The last row sets all seven by position and depends on the order of the fields.
    const Case cases[] = {
        {"fresh start", {}, Hint::Tap},
        {"affordable first part", {.canBuy = true}, Hint::Buy},
        {"a part for the mower beats a purchase", {.canBuy = true, .canUpgrade = true}, Hint::Upgrade},
        {"a merge beats a purchase", {.canBuy = true, .canMerge = true}, Hint::Merge},
        {"an upgrade beats a merge", {.canUpgrade = true, .canMerge = true}, Hint::Upgrade},
        {"bought once: no buy hint", {.tapped = true, .bought = true, .canBuy = true}, Hint::None},
        {"upgraded once", {.tapped = true, .upgraded = true, .canUpgrade = true}, Hint::None},
        {"merged once, the tap still to learn", {.merged = true, .canMerge = true}, Hint::Tap},
        {"every move made", {true, true, true, true, true, true, true}, Hint::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::ChooseHint(c.facts), c.expected) << c.name;
}

// None gives an empty optional and not an empty string, so a caller has to test the result before
// using it as a name.
TEST(HintRules, TheStateNames) {
    EXPECT_EQ(game::HintName(Hint::Tap), "tap");
    EXPECT_EQ(game::HintName(Hint::Buy), "buy");
    EXPECT_EQ(game::HintName(Hint::Upgrade), "upgrade");
    EXPECT_EQ(game::HintName(Hint::Merge), "merge");
    EXPECT_FALSE(game::HintName(Hint::None).has_value());
}

} // namespace
