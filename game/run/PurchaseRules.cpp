#include "game/run/PurchaseRules.h"

#include "game/foundation/SaturatedInt.h"

#include <algorithm>

namespace game {

std::int32_t WholePrice(float cost) {
    return WholeAmount(static_cast<double>(cost));
}

bool Affordable(float cost, std::int32_t money) {
    // As whole amounts: above 2^24 a float cannot tell a balance from the price next to it.
    return WholePrice(cost) <= money;
}

float PriceFill(float cost, std::int32_t money) {
    if (Affordable(cost, money)) return 1.0f;
    if (money <= 0) return 0.0f;
    const double share = static_cast<double>(money) / static_cast<double>(WholePrice(cost));
    return std::min(static_cast<float>(share), kShortFillMost);
}

Purchase DecidePurchase(const PurchaseFacts& f) {
    // A purchase that cannot place a part would take the money for nothing.
    if (!f.slotFree || !f.partOnSale) return {PurchaseOutcome::NoPlace};
    if (!Affordable(f.cost, f.money)) return {PurchaseOutcome::Unaffordable};
    return {PurchaseOutcome::Buy, WholePrice(f.cost)};
}

std::optional<std::size_t> FirstFreeSlot(const std::vector<bool>& free) {
    const auto it = std::find(free.begin(), free.end(), true);
    if (it == free.end()) return std::nullopt;
    return static_cast<std::size_t>(it - free.begin());
}

} // namespace game
