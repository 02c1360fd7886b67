#include "engine/core/Random.h"

#include <algorithm>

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
    std::uniform_int_distribution<int> dist(min, max);
    return dist(_engine);
}

} // namespace eng
