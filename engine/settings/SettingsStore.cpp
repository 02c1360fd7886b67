/*
 * Builds the default group operations on the virtual setters, All and Clear: ClearExcept hands its
 * kept entries to Commit, which checks them and then writes each through PutEntry.
 */
#include "engine/settings/SettingsStore.h"

#include <cmath>

namespace eng {

void SettingsStore::RequireStorable(const std::vector<SettingEntry>& writes) {
    for (const SettingEntry& e : writes)
        if (const float* f = std::get_if<float>(&e.value); f && std::isnan(*f))
            throw std::invalid_argument("value: NaN cannot be stored (key '" + e.key + "')");
}

void SettingsStore::PutEntry(const SettingEntry& entry) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branch must be chosen at compile time: the lambda is instantiated per kind, and
            // SetInt would not compile with a string.
            if constexpr (std::is_same_v<T, std::int32_t>)
                SetInt(entry.key, v);
            else if constexpr (std::is_same_v<T, float>)
                SetFloat(entry.key, v);
            else
                SetText(entry.key, v);
        },
        entry.value);
}

void SettingsStore::Commit(const std::vector<SettingEntry>& writes) {
    // Checking the whole list first means {a=1, b=NaN} throws with a still unwritten.
    RequireStorable(writes);
    for (const SettingEntry& e : writes)
        PutEntry(e);
}

void SettingsStore::ClearExcept(const std::function<bool(std::string_view key)>& keep) {
    // Copied before Clear empties the source.
    std::vector<SettingEntry> kept = All();
    std::erase_if(kept, [&keep](const SettingEntry& e) { return !keep(e.key); });
    Clear();
    Commit(kept);
}

} // namespace eng
