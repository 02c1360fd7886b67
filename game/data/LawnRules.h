// The lawns' rules, decided from plain values: whether a new lawn can start (every part at the
// highest level, nothing left to buy), the earnings multiplier and the look of a lawn, and a
// payment with the multiplier applied.
#pragma once

#include "game/data/LawnConfig.h"

#include <cstdint>
#include <optional>
#include <span>

namespace game {

/// Whether a new lawn can start with the mower's part `levels`: every one above `threshold`.
bool CanStartNewLawn(std::span<const std::int32_t> levels, std::int32_t threshold);
/// The earnings multiplier of lawn `lawn` (1 first): its entry, the last one past the list's end.
float LawnMultiplier(const LawnConfig& config, std::int32_t lawn);
/// The look of lawn `lawn`: its entry, the last one past the list's end; nothing without looks.
std::optional<LawnLookData> LawnLook(const LawnConfig& config, std::int32_t lawn);
/// `amount` times `multiplier`, rounded down, limited to 32 bits.
std::int32_t Multiplied(std::int32_t amount, float multiplier);

} // namespace game
