/*
 * Keeps settings in two in-memory maps: _values for typed values and _unfit for entries that fit
 * no kind. Put and PutUnfit each erase the key from the other map, so a key is in at most one of
 * them. The setters go through Put and the typed getters through Find, which looks at _values
 * alone.
 */
#include "engine/settings/MemorySettingsStore.h"

#include <cmath>
#include <stdexcept>

namespace eng {

namespace {
// Gives an empty result both for a missing key and for a value of another kind. The transparent
// std::less<> lets find take the string_view without building a std::string.
template <typename T>
std::optional<T> Find(const std::map<std::string, SettingValue, std::less<>>& values, std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}
} // namespace

// An unfit entry counts as present, although the typed getters return nothing for it.
bool MemorySettingsStore::Has(std::string_view key) const {
    return _values.find(key) != _values.end() || _unfit.find(key) != _unfit.end();
}

std::optional<UnfitValue> MemorySettingsStore::GetUnfit(std::string_view key) const {
    auto it = _unfit.find(key);
    if (it == _unfit.end()) return std::nullopt;
    return it->second;
}

// Replaces whatever the key held; the typed value has to go, or the getters would still return it
// beside the unfit one.
void MemorySettingsStore::PutUnfit(std::string_view key, UnfitValue value) {
    if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
    _unfit.insert_or_assign(std::string(key), std::move(value));
}

std::optional<std::int32_t> MemorySettingsStore::GetInt(std::string_view key) const {
    return Find<std::int32_t>(_values, key);
}

std::optional<float> MemorySettingsStore::GetFloat(std::string_view key) const {
    return Find<float>(_values, key);
}

std::optional<std::string> MemorySettingsStore::GetText(std::string_view key) const {
    return Find<std::string>(_values, key);
}

void MemorySettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}

void MemorySettingsStore::SetFloat(std::string_view key, float value) {
    // Rejected here too so that code tested against this store behaves the same on a device.
    if (std::isnan(value)) throw std::invalid_argument("value: NaN cannot be stored");
    Put(key, value);
}

void MemorySettingsStore::SetText(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

// Entries come in the map's key order. Those in _unfit are left out, as they have no SettingValue
// to give.
std::vector<SettingEntry> MemorySettingsStore::All() const {
    std::vector<SettingEntry> out;
    out.reserve(_values.size());
    for (const auto& [key, value] : _values)
        out.push_back({key, value});
    return out;
}

void MemorySettingsStore::Put(std::string_view key, SettingValue value) {
    // A proper value supersedes an unfit one, so GetUnfit returns nothing for the key from here
    // on.
    if (auto unfit = _unfit.find(key); unfit != _unfit.end()) _unfit.erase(unfit);
    auto it = _values.find(key);
    if (it == _values.end())
        _values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
}

} // namespace eng
