// Integer sums that stop at the ends of the 32-bit range instead of wrapping round (money that
// overflows must not turn negative).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

/// `v` clamped to the 32-bit range.
inline std::int32_t Saturate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

} // namespace game
