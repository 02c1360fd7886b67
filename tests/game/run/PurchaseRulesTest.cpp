// What a press of the buy button does, and which slot a bought part goes into.
#include "game/run/PurchaseRules.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using game::Purchase;
using game::PurchaseFacts;
using game::PurchaseOutcome;

// The rules are checked in a fixed order, place first and money second, which the case with no
// money and no free slot pins down. An outcome other than Buy carries no price.
TEST(PurchaseRules, APressBuysOnlyWhatItCanPayForAndPlace) {
    struct Case {
        const char* name;
        PurchaseFacts facts;
        Purchase expected;
    };
    // The float price is rounded to a whole number, halves to the even one, before it is compared:
    // 2.5 becomes 2, so 2 is enough. The comparison must then be between integers, because
    // 16795427 turned into a float becomes 16795428 and would seem to cover the price.
    const Case cases[] = {
        {"the money covers the price", {23.0f, 100, true, true}, {PurchaseOutcome::Buy, 23}},
        {"the money equals the price", {69.0f, 69, true, true}, {PurchaseOutcome::Buy, 69}},
        {"one short of the price", {23.0f, 22, true, true}, {PurchaseOutcome::Unaffordable}},
        {"every slot taken", {23.0f, 100, false, true}, {PurchaseOutcome::NoPlace}},
        {"every part type at its highest level", {23.0f, 100, true, false}, {PurchaseOutcome::NoPlace}},
        {"nowhere to place it comes before the money", {23.0f, 0, false, true}, {PurchaseOutcome::NoPlace}},
        {"a price of half a unit rounds to even", {2.5f, 10, true, true}, {PurchaseOutcome::Buy, 2}},
        {"the whole price is what the money must cover", {2.5f, 2, true, true}, {PurchaseOutcome::Buy, 2}},
        {"one short of a price past 2^24, where floats cannot tell them apart",
         {16795428.0f, 16795427, true, true},
         {PurchaseOutcome::Unaffordable}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::DecidePurchase(c.facts), c.expected) << c.name;
}

// The fill is money over the rounded price, held between 0 and 1. Until the price is covered it
// may not pass kShortFillMost, since 25943 / 25944 is about 0.99996 and would look full. A free
// purchase needs its own answer, as 0 / 0 is not a number.
TEST(PurchaseRules, TheFillShowsHowMuchOfThePriceTheMoneyCovers) {
    struct Case {
        const char* name;
        float cost;
        std::int32_t money;
        float fill;
    } cases[] = {
        {"no money", 23.0f, 0, 0.0f},
        {"a debt shows nothing", 23.0f, -5, 0.0f},
        {"a quarter", 1000.0f, 250, 0.25f},
        {"the exact price fills it", 69.0f, 69, 1.0f},
        {"more than the price stays full", 69.0f, 1'000'000, 1.0f},
        {"one short of a large price never looks full", 25944.0f, 25943, game::kShortFillMost},
        {"the whole price is what counts (2.5 is 2)", 2.5f, 2, 1.0f},
        {"a free purchase is full", 0.0f, 0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(game::PriceFill(c.cost, c.money), c.fill) << c.name;
}

// Slot 0 is a valid result, so "none" is an empty optional and not a zero. A full grid and a grid
// without slots give the same empty answer.
TEST(PurchaseRules, ABoughtPartGoesIntoTheFirstFreeSlot) {
    struct Case {
        const char* name;
        std::vector<bool> free;
        std::optional<std::size_t> slot;
    } cases[] = {
        {"an empty grid", {true, true, true}, 0},
        {"the first slots taken", {false, false, true, true}, 2},
        {"a full grid", {false, false}, std::nullopt},
        {"no slots at all", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::FirstFreeSlot(c.free), c.slot) << c.name;
}

} // namespace
