/*
 * Checks how a purchase is priced, how a random draw becomes a part type, and which configurations
 * are refused. Price grows with the purchase's index and scales with priceBase. TotalWeight gives
 * the range a draw is made from, and Pick walks the same list of types, giving each a stretch as
 * wide as its weight, so both calls must get the same list. Validate stands apart and reports the
 * first part of the path to a bad field. The tests build their own configurations and share just
 * the constant list of types.
 */
#include "game/data/PurchaseConfig.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using game::PartOdds;
using game::PartType;
using game::PurchaseConfig;

// The order matters, because the equal-odds test compares Pick's answer with this list by index.
const std::vector<PartType> kAll{PartType::DaoPian, PartType::ZhiJia, PartType::LunTai, PartType::TuiJinQi,
                                 PartType::YinQing};

// The game's price before it was tuneable, bit for bit.
float FixedPrice(std::int32_t index) {
    // The addition is done in 64 bits because index + 1 would overflow at 2147483647. The order of
    // the float multiplications matters too, since another order can round differently. For index
    // 3 it gives 34.5 * 4 = 138.
    return static_cast<float>(index) * 11.5f * static_cast<float>(static_cast<std::int64_t>(index) + 1);
}

TEST(PurchaseConfigTest, TheDefaultBasePricesEveryPurchaseAsBefore) {
    const PurchaseConfig plain;
    // 46340 is the last index whose product with its successor, 2147441940, still fits in 32
    // signed bits, and 2147483647 is the largest index there is. Integer arithmetic inside Price
    // would show up at these sizes.
    for (std::int32_t index : {0, 1, 2, 3, 9, 10, 77, 1000, 46340, 2147483647})
        EXPECT_EQ(plain.Price(index), FixedPrice(index)) << index;
    PurchaseConfig dear;
    dear.priceBase = 40.0f;
    EXPECT_EQ(dear.Price(1), 40.0f);
    // The price is the base times index * (index + 1) / 2, so the base is what purchase 1 costs:
    // 40 * 1, then 40 * 6 = 240 for index 3.
    EXPECT_EQ(dear.Price(3), 240.0f);
}

// With equal odds a draw r picks entry floor(r), the top of the closed range the last one: the
// random choice the game always made, so a run draws the same parts from the same numbers.
TEST(PurchaseConfigTest, EqualOddsPickTheFloorOfTheDraw) {
    const PurchaseConfig plain;
    EXPECT_EQ(plain.TotalWeight(kAll), 5.0f);
    // The 501 draws run from 0 to 5 with both ends included. At i = 100, r is 1 and picks entry 1;
    // at i = 500, r is 5 and the floor would lie past the list, so it is held at entry 4.
    for (int i = 0; i <= 500; ++i) {
        const float r = 5.0f * static_cast<float>(i) / 500.0f;
        const auto index = std::min(static_cast<std::size_t>(std::floor(r)), kAll.size() - 1);
        EXPECT_EQ(plain.Pick(kAll, r), kAll[index]) << r;
    }
    // The largest float below 1 must still belong to the first entry, so the border between two
    // types is not blurred by a tolerance.
    EXPECT_EQ(plain.Pick(kAll, std::nextafter(1.0f, 0.0f)), PartType::DaoPian);
    EXPECT_EQ(plain.Pick({}, 0.0f), PartType::None);
}

TEST(PurchaseConfigTest, WeightsShareTheDrawInListOrder) {
    PurchaseConfig tuned;
    tuned.partOdds = {PartOdds{PartType::ZhiJia, 3.0f}, PartOdds{PartType::YinQing, 0.0f},
                      PartOdds{PartType::ZhiJia, 9.0f}};
    EXPECT_EQ(tuned.Weight(PartType::ZhiJia), 3.0f) << "the first entry naming a type counts";
    EXPECT_EQ(tuned.Weight(PartType::LunTai), 1.0f) << "a type the list leaves out";
    const std::vector<PartType> onSale{PartType::DaoPian, PartType::ZhiJia, PartType::YinQing,
                                       PartType::LunTai};
    // The weights add up as 1 + 3 + 0 + 1. DaoPian takes draws from 0 up to 1, ZhiJia from 1 up to
    // 4, YinQing has no width, and LunTai takes 4 to 5 with the top included.
    EXPECT_EQ(tuned.TotalWeight(onSale), 5.0f);
    struct Case {
        float r;
        PartType picked;
    } cases[] = {{0.0f, PartType::DaoPian}, {0.99f, PartType::DaoPian}, {1.0f, PartType::ZhiJia},
                 {3.99f, PartType::ZhiJia}, {4.0f, PartType::LunTai},   {5.0f, PartType::LunTai}};
    for (const Case& c : cases)
        EXPECT_EQ(tuned.Pick(onSale, c.r), c.picked) << c.r;

    // A weight of 0 is never bought, not even at the top of the range.
    EXPECT_EQ(tuned.Pick({PartType::DaoPian, PartType::YinQing}, 1.0f), PartType::DaoPian);
    // When the whole list weighs nothing there is no type to fall back on, so the result is None
    // and a caller has to expect it.
    EXPECT_EQ(tuned.Pick({PartType::YinQing}, 0.0f), PartType::None);
}

TEST(PurchaseConfigTest, ValidateNamesTheField) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and each row
        // changes a fresh default configuration.
        void (*edit)(PurchaseConfig&);
        const char* field; ///< nullptr: valid
    } cases[] = {
        {"defaults", [](PurchaseConfig&) {}, nullptr},
        {"level 4", [](PurchaseConfig& c) { c.partLv = 4; }, nullptr},
        {"weight 0",
         [](PurchaseConfig& c) {
             c.partOdds = {PartOdds{PartType::LunTai, 0.0f}};
         },
         nullptr},
        {"negative base", [](PurchaseConfig& c) { c.priceBase = -23.0f; }, "x.priceBase"},
        {"endless base", [](PurchaseConfig& c) { c.priceBase = INFINITY; }, "x.priceBase"},
        {"not a number",
         [](PurchaseConfig& c) {
             c.partOdds = {PartOdds{PartType::LunTai, NAN}};
         },
         "x.partOdds[0].weight"},
        {"level 0", [](PurchaseConfig& c) { c.partLv = 0; }, "x.partLv"},
    };
    for (const Case& c : cases) {
        PurchaseConfig config;
        c.edit(config);
        if (!c.field) {
            EXPECT_NO_THROW(config.Validate("x")) << c.what;
            continue;
        }
        try {
            config.Validate("x");
            ADD_FAILURE() << c.what;
        } catch (const std::invalid_argument& e) {
            // Searching backwards from position 0 can match just at the start, so this demands
            // that the message begins with the field's path, not merely that it mentions it.
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

} // namespace
