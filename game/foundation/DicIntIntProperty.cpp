#include "game/foundation/DicIntIntProperty.h"

#include "game/foundation/SaturatedInt.h"

namespace game {

void DicIntIntProperty::AddValue(std::int32_t k, std::int32_t v) {
    std::int32_t old = 0;
    if (TryGetValue(k, old))
        Set(k, Saturate(static_cast<std::int64_t>(old) + v));
    else
        Set(k, v);
}

std::int32_t DicIntIntProperty::TotalValue() {
    // A 64-bit sum of 32-bit values cannot overflow for any map that fits in memory.
    std::int64_t sum = 0;
    for (const auto& [k, v] : value())
        sum += v;
    return Saturate(sum);
}

} // namespace game
