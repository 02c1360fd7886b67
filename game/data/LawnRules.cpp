/*
 * Answers what a lawn pays and looks like, and when the next may start. Lawns are numbered from 1,
 * and both lists share one lookup.
 */
#include "game/data/LawnRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Lawns below 1 read the first entry. With 3 entries, lawn 5 gives index 4, cut to 2, the last.
template <typename T> const T* EntryOf(const std::vector<T>& list, std::int32_t lawn) {
    if (list.empty()) return nullptr;
    const auto i = static_cast<size_t>(std::max<std::int32_t>(lawn, 1) - 1);
    return &list[std::min(i, list.size() - 1)];
}

} // namespace

bool CanStartNewLawn(std::span<const std::int32_t> levels, std::int32_t threshold) {
    // The empty test is needed because all_of is true for an empty range.
    return !levels.empty() &&
           std::all_of(levels.begin(), levels.end(), [&](std::int32_t lv) { return lv > threshold; });
}

float LawnMultiplier(const LawnConfig& config, std::int32_t lawn) {
    const float* m = EntryOf(config.earnMultipliers, lawn);
    return m ? *m : 1.0f;
}

std::optional<LawnLookData> LawnLook(const LawnConfig& config, std::int32_t lawn) {
    const LawnLookData* look = EntryOf(config.looks, lawn);
    if (!look) return std::nullopt;
    return *look;
}

std::int32_t Multiplied(std::int32_t amount, float multiplier) {
    // Rounds down: 7 times 1.5 pays 10. Clamping before the cast keeps large products within 32
    // bits.
    const double v = std::floor(static_cast<double>(amount) * static_cast<double>(multiplier));
    return static_cast<std::int32_t>(
        std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

} // namespace game
