/*
 * Keeps the large-text switch in the settings store and turns it into the runtime's text scale.
 */
#include "game/workshop/LargeText.h"

#include "engine/core/Runtime.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/TextScale.h"
#include "game/data/StoredKeys.h"

namespace game {

bool LargeTextOn(const eng::SettingsStore& store) {
    return store.GetInt(SaveKeys::kLargeText).value_or(0) != 0;
}

void ApplyLargeText(eng::Runtime& runtime) {
    const auto* store = runtime.Service<eng::SettingsStore>();
    eng::SetTextScale(runtime, store && LargeTextOn(*store) ? kLargeTextScale : 1.0f);
}

void SetLargeText(eng::Runtime& runtime, bool on) {
    if (auto* store = runtime.Service<eng::SettingsStore>()) store->SetInt(SaveKeys::kLargeText, on ? 1 : 0);
    // Reads the switch back from the store, so without one the scale becomes 1 even when `on` is
    // true.
    ApplyLargeText(runtime);
}

} // namespace game
