// What a part thrown into the trashcan brings back: a quarter of the price of the next purchase,
// doubled for each level above the first.
#pragma once

#include <cstdint>

namespace game {

/// The refund of a discarded part of level `lv` at the whole price `price`:
/// price × 0.25 × 2^(lv − 1) in single precision, rounded halves to even (limited to 32 bits).
std::int32_t DecideRefund(std::int32_t price, std::int32_t lv);

} // namespace game
