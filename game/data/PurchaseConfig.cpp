/*
 * Prices a purchase and draws the part type it brings. A draw takes two steps: the caller gets a
 * random number up to TotalWeight, then hands it to Pick with the same list; both ask Weight, so
 * their sums agree as long as the odds stay unchanged in between.
 */
#include "game/data/PurchaseConfig.h"

#include "engine/core/NumberText.h"

#include <cmath>
#include <stdexcept>

namespace game {

namespace {

constexpr std::int32_t kHighestLv = 4;

} // namespace

void PartOdds::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "partType", partType);
    eng::Field(v, "weight", weight);
}

void PurchaseConfig::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "priceBase", priceBase);
    eng::Field(v, "partLv", partLv);
    eng::Field(v, "partOdds", partOdds);
}

// Purchase 3 at a base of 23 costs 3 × 11.5 × 4 = 138. The index is widened before 1 is added, as
// INT32_MAX + 1 would overflow.
float PurchaseConfig::Price(std::int32_t index) const {
    // Half the base times index times (index + 1), in this order: at the base of 23 every price
    // is the one the game has always shown, bit for bit.
    return static_cast<float>(index) * (priceBase * 0.5f) *
           static_cast<float>(static_cast<std::int64_t>(index) + 1);
}

float PurchaseConfig::Weight(PartType t) const {
    for (const PartOdds& odds : partOdds)
        if (odds.partType == t) return odds.weight;
    return 1.0f;
}

float PurchaseConfig::TotalWeight(const std::vector<PartType>& onSale) const {
    float total = 0.0f;
    for (PartType t : onSale)
        total += Weight(t);
    return total;
}

// With weights 1, 0 and 2, a draw of 0.5 gives the first type and 1 the third; 3, the top of the
// range, passes the loop and gives the third through last.
PartType PurchaseConfig::Pick(const std::vector<PartType>& onSale, float r) const {
    PartType last = PartType::None;
    float sum = 0.0f;
    for (PartType t : onSale) {
        const float weight = Weight(t);
        // Written as a negation so that a NaN weight is skipped too.
        if (!(weight > 0.0f)) continue;
        sum += weight;
        last = t;
        if (r < sum) return t;
    }
    return last;
}

void PurchaseConfig::Validate(const std::string& where) const {
    // NaN fails the negated comparison, infinity the second test.
    if (!(priceBase > 0.0f) || !std::isfinite(priceBase))
        throw std::invalid_argument(where + ".priceBase: " + eng::NumberText(priceBase) +
                                    " is not a positive price");
    if (partLv < 1 || partLv > kHighestLv)
        throw std::invalid_argument(where + ".partLv: " + std::to_string(partLv) +
                                    " is outside the levels 1 to 4 a part can be bought at");
    for (std::size_t i = 0; i < partOdds.size(); ++i) {
        const std::string at = where + ".partOdds[" + std::to_string(i) + "]";
        if (partOdds[i].partType == PartType::None)
            throw std::invalid_argument(at + ".partType: None is no part that can be bought");
        if (!(partOdds[i].weight >= 0.0f) || !std::isfinite(partOdds[i].weight))
            throw std::invalid_argument(at + ".weight: " + eng::NumberText(partOdds[i].weight) +
                                        " is not a weight (0 or more)");
    }
}

} // namespace game
