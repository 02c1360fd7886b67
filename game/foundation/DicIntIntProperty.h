// An integer-to-integer dictionary kept as JSON text, with accumulation of values per key.
#pragma once

#include "game/foundation/DictionProperty.h"

#include <cstdint>

namespace game {

class DicIntIntProperty : public DictionProperty<std::int32_t, std::int32_t> {
public:
    using DictionProperty::DictionProperty;

    /// Adds `v` to the value under `k` (0 when absent), saturating at the 32-bit limits.
    /// One `OnValueChangedTrigger` per call.
    void AddValue(std::int32_t k, std::int32_t v);

    /// The sum of all values, saturating at the 32-bit limits; 0 for an empty map.
    std::int32_t TotalValue();
};

} // namespace game
