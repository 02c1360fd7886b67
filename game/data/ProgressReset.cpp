/*
 * Decides which stored keys count as progress and clears just those, reading the list from
 * SaveKeys on each call, so a newly listed key is covered.
 */
#include "game/data/ProgressReset.h"

#include "engine/settings/SettingsStore.h"
#include "game/data/StoredKeys.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

bool IsProgressKey(std::string_view key) {
    const std::vector<std::string> progress = SaveKeys::ProgressKeys();
    return std::any_of(progress.begin(), progress.end(),
                       [key](const std::string& k) { return key == k || SaveKeys::IsAsideKey(key, k); });
}

void ClearProgress(eng::SettingsStore& store) {
    // ClearExcept takes the keys to keep, hence the negation.
    store.ClearExcept([](std::string_view key) { return !IsProgressKey(key); });
}

} // namespace game
