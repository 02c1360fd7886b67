// The buy button's tuning: the price's base, the level a bought part comes at and the odds of
// each part type. The defaults are the game's own values: a price of 23 × n × (n + 1) / 2 for
// purchase n, parts at level 1, and equal odds for every type still below the highest level.
#pragma once

#include "engine/core/Fields.h"
#include "game/data/PartType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// The relative odds of one part type in a purchase.
struct PartOdds {
    PartType partType = PartType::None;
    float weight = 1.0f; ///< 0: never bought; types the list leaves out weigh 1
    void Fields(eng::FieldVisitor& v);
};

struct PurchaseConfig {
    float priceBase = 23.0f; ///< the price of the first purchase; purchase n costs base × n × (n + 1) / 2
    std::int32_t partLv = 1; ///< the level of a bought part
    std::vector<PartOdds> partOdds; ///< empty: every type on sale is equally likely

    /// The price of purchase number `index`, single precision.
    float Price(std::int32_t index) const;
    /// The weight of `t` (1 when the list does not name it; the first entry naming it counts).
    float Weight(PartType t) const;
    /// Picks one of `onSale` with the draw `r` taken from [0, `TotalWeight(onSale)`]: the first
    /// type whose running sum of weights exceeds `r`, the last one with a positive weight for
    /// the top of the range. With every weight equal to 1 this is entry floor(r). Nothing for an
    /// empty list.
    PartType Pick(const std::vector<PartType>& onSale, float r) const;
    /// The sum of the weights of `onSale`.
    float TotalWeight(const std::vector<PartType>& onSale) const;
    void Fields(eng::FieldVisitor& v);
    /// Throws std::invalid_argument naming `where` and the field: a price base that is not a
    /// positive number, a level outside 1 to 4, a negative weight, a weight for `None`.
    void Validate(const std::string& where) const;
};

} // namespace game
