// The player's "Reset progress": the progress goes (part levels, money, purchases, the workshop,
// the hints, and the values of these kept aside when they could not be read), the player's
// settings stay (the sound and vibration switches, and any key that is not progress).
#pragma once

#include <string_view>

namespace eng {
class SettingsStore;
} // namespace eng

namespace game {

/// Whether a reset of the progress clears `key`: a key of `SaveKeys::ProgressKeys()`, or the copy
/// of one kept aside under `SaveKeys::AsideKey`.
bool IsProgressKey(std::string_view key);

/// Clears every progress key of `store` and keeps the rest. Throws like the store's writes do.
void ClearProgress(eng::SettingsStore& store);

} // namespace game
