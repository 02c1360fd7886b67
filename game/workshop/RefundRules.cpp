/*
 * Computes the refund for a discarded part: price 10 gives 2.5, rounded to 2, at level 1 and 5 at
 * level 2.
 */
#include "game/workshop/RefundRules.h"

#include "game/foundation/SaturatedInt.h"

#include <cmath>

namespace game {

std::int32_t DecideRefund(std::int32_t price, std::int32_t lv) {
    const float product = static_cast<float>(price) * 0.25f * std::ldexp(1.0f, lv - 1);
    return WholeAmount(static_cast<double>(product));
}

} // namespace game
