// What a press of the buy button does, decided from plain values: it buys a part at the shown
// price, or it is turned down because no part could be placed or the money does not cover the
// price; and which workshop slot a bought part goes into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace game {

/// What the button knows when it is pressed.
struct PurchaseFacts {
    float cost = 0.0f;       ///< the price shown, single precision
    std::int32_t money = 0;  ///< the balance
    bool slotFree = false;   ///< a workshop slot can take a part
    bool partOnSale = false; ///< a part type is still below the highest level
};

enum class PurchaseOutcome {
    Buy,         ///< take the price, count the purchase, place a part
    NoPlace,     ///< no part could be placed: nothing is taken
    Unaffordable ///< the money does not cover the price: nothing is taken
};

struct Purchase {
    PurchaseOutcome outcome = PurchaseOutcome::NoPlace;
    std::int32_t price = 0; ///< with `Buy`: what the money gives

    bool operator==(const Purchase&) const = default;
};

/// `cost` as a whole amount: rounded halves to even, limited to 32 bits.
std::int32_t WholePrice(float cost);
/// Whether `money` covers the whole price of `cost` (what enables the button).
bool Affordable(float cost, std::int32_t money);
/// How much of the whole price of `cost` the money covers, from 0 to 1 (the buy button's fill):
/// 1 exactly when `Affordable`, below `kShortFillMost` while any money is missing.
float PriceFill(float cost, std::int32_t money);
/// The most a fill may show while the money is still short: a bar that looks full must mean the
/// part can be bought.
inline constexpr float kShortFillMost = 0.95f;
/// The outcome of a press.
Purchase DecidePurchase(const PurchaseFacts& facts);
/// The slot a bought part goes into: the first free one in slot order, or nothing.
std::optional<std::size_t> FirstFreeSlot(const std::vector<bool>& free);

} // namespace game
