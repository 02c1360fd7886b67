// The player's "Large text" switch: every label of the game drawn a quarter larger than designed.
// Stored under "largeText" (absent or 0 off, anything else on), a setting like the sound's.
#pragma once

namespace eng {
class Runtime;
class SettingsStore;
} // namespace eng

namespace game {

/// How much larger the labels are drawn with the switch on.
inline constexpr float kLargeTextScale = 1.25f;

bool LargeTextOn(const eng::SettingsStore& store);
/// Draws the labels of `runtime` at the size its store's switch asks for (1 without a store).
void ApplyLargeText(eng::Runtime& runtime);
/// Writes the switch to `runtime`'s store and draws the labels at its size.
void SetLargeText(eng::Runtime& runtime, bool on);

} // namespace game
