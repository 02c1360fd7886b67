// Integer sums that stop at the ends of the 32-bit range instead of wrapping round (money that
// overflows must not turn negative), and whole amounts of prices kept in floating point.
#pragma once

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

/// `v` clamped to the 32-bit range.
inline std::int32_t Saturate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

/// `v` rounded to a whole amount with halves to even, clamped to the 32-bit range; 0 for NaN.
inline std::int32_t WholeAmount(double v) {
    const double rounded = eng::RoundHalfEven(v);
    if (std::isnan(rounded)) return 0;
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

} // namespace game
