#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>

namespace eng {

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    // 24 random bits over [0, 2^24] inclusive give a closed range with both ends reachable.
    const std::uint64_t bits = _engine() % ((1ull << 24) + 1);
    const float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return std::clamp(min + (max - min) * t, min, max);
}

int Random::RangeInt(int min, int max) {
    if (min > max) std::swap(min, max);
    // Our own mapping, not std::uniform_int_distribution: the standard libraries of the desktop
    // and of the browser build map the generator's numbers onto a range each in their own way.
    // Draws at or above the largest multiple of the range are drawn again, so every value is as
    // likely as every other.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span + 1) % span;
    std::uint64_t v = _engine();
    while (v > limit)
        v = _engine();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(v % span));
}

} // namespace eng
