#include "engine/settings/BrowserSettingsStore.h"

#include "engine/settings/BrowserSettingsCodec.h"

#include <map>
#include <stdexcept>

namespace eng {

namespace {
template <typename T> std::optional<T> As(std::optional<SettingValue> v) {
    if (!v) return std::nullopt;
    if (T* t = std::get_if<T>(&*v)) return std::move(*t);
    return std::nullopt;
}
} // namespace

BrowserSettingsStore::BrowserSettingsStore(std::unique_ptr<Storage> storage) : _storage(std::move(storage)) {
    if (!_storage) throw std::invalid_argument("storage: a browser settings store needs a storage");
}

std::optional<SettingValue> BrowserSettingsStore::Read(std::string_view key) const {
    const auto stored = _storage->GetItem(BrowserSettingsCodec::StorageKey(key));
    if (!stored) return std::nullopt;
    return BrowserSettingsCodec::Decode(*stored);
}

void BrowserSettingsStore::Write(std::string_view key, const SettingValue& value) {
    // Encoding first: a value that cannot be stored never touches the old one.
    const std::string text = BrowserSettingsCodec::Encode(value);
    if (!_storage->SetItem(BrowserSettingsCodec::StorageKey(key), text))
        throw std::runtime_error("settings: the browser refused to store key '" + std::string(key) +
                                 "' (storage full or disabled)");
}

bool BrowserSettingsStore::Has(std::string_view key) const {
    return Read(key).has_value();
}

std::optional<std::int32_t> BrowserSettingsStore::GetInt(std::string_view key) const {
    return As<std::int32_t>(Read(key));
}

std::optional<float> BrowserSettingsStore::GetFloat(std::string_view key) const {
    return As<float>(Read(key));
}

std::optional<std::string> BrowserSettingsStore::GetText(std::string_view key) const {
    return As<std::string>(Read(key));
}

void BrowserSettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, value);
}

void BrowserSettingsStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void BrowserSettingsStore::SetText(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

std::vector<SettingEntry> BrowserSettingsStore::All() const {
    // The storage lists in no particular order; the map gives the bytewise key order of every backend.
    std::map<std::string, SettingValue> entries;
    for (auto& [storageKey, stored] : _storage->Items(BrowserSettingsCodec::kPrefix)) {
        auto key = BrowserSettingsCodec::KeyOf(storageKey);
        if (!key) continue;
        auto value = BrowserSettingsCodec::Decode(stored);
        if (!value) continue;
        entries.insert_or_assign(std::move(*key), std::move(*value));
    }
    std::vector<SettingEntry> out;
    out.reserve(entries.size());
    for (auto& [key, value] : entries)
        out.push_back({key, std::move(value)});
    return out;
}

} // namespace eng
