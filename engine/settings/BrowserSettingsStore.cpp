/*
 * Maps typed settings calls onto a string storage, with BrowserSettingsCodec translating keys and
 * values on the way. The typed getters go through Read and the setters through Write, and nothing
 * is cached between calls. Commit plans a whole list first and undoes its own writes when one is
 * refused. Clear and All work on the prefixed pairs instead of on single keys.
 */
#include "engine/settings/BrowserSettingsStore.h"

#include "engine/settings/BrowserSettingsCodec.h"

#include <map>
#include <optional>
#include <stdexcept>

namespace eng {

namespace {
// Takes the optional by value so a text can be moved out instead of copied. A value of another
// kind gives an empty result; nothing is converted.
template <typename T> std::optional<T> As(std::optional<SettingValue> v) {
    if (!v) return std::nullopt;
    if (T* t = std::get_if<T>(&*v)) return std::move(*t);
    return std::nullopt;
}
} // namespace

BrowserSettingsStore::BrowserSettingsStore(std::unique_ptr<Storage> storage) : _storage(std::move(storage)) {
    if (!_storage) throw std::invalid_argument("storage: a browser settings store needs a storage");
}

// A missing entry and one that Decode refuses both come back empty; Has and GetUnfit tell them
// apart.
std::optional<SettingValue> BrowserSettingsStore::Read(std::string_view key) const {
    const auto stored = _storage->GetItem(BrowserSettingsCodec::StorageKey(key));
    if (!stored) return std::nullopt;
    return BrowserSettingsCodec::Decode(*stored);
}

namespace {
[[noreturn]] void ThrowRefused(std::string_view key) {
    throw SettingsError("settings: the browser refused to store key '" + std::string(key) +
                            "' (storage full or disabled)",
                        "the browser's storage for this site is full or switched off");
}
} // namespace

void BrowserSettingsStore::Write(std::string_view key, const SettingValue& value) {
    // Encoding first: a value that cannot be stored never touches the old one.
    const std::string text = BrowserSettingsCodec::Encode(value);
    if (!_storage->SetItem(BrowserSettingsCodec::StorageKey(key), text)) ThrowRefused(key);
}

// Works in two passes: the first reads the old texts and encodes the new ones, the second writes.
// A refusal in the second pass undoes the entries before it and then throws.
void BrowserSettingsStore::Commit(const std::vector<SettingEntry>& writes) {
    struct Planned {
        std::string storageKey, text;
        std::optional<std::string> old;
    };
    std::vector<Planned> plan;
    plan.reserve(writes.size());
    // Every text is made before the first write, so a value that cannot be encoded changes nothing.
    for (const SettingEntry& e : writes) {
        std::string storageKey = BrowserSettingsCodec::StorageKey(e.key);
        // Kept as raw text, not as a decoded value, so even a damaged entry can be put back
        // unchanged. All old texts are read before the first write, so a key listed twice has its
        // text from before the step in both places.
        std::optional<std::string> old = _storage->GetItem(storageKey);
        plan.push_back({std::move(storageKey), BrowserSettingsCodec::Encode(e.value), std::move(old)});
    }
    for (size_t i = 0; i < plan.size(); ++i) {
        if (_storage->SetItem(plan[i].storageKey, plan[i].text)) continue;
        // Each new text goes before its old one comes back, so the old texts always fit again:
        // together they took that room before the step.
        for (size_t k = i; k-- > 0;) {
            // k runs from i - 1 down to 0; entry i itself was refused and needs no undoing. An
            // entry that had no old text simply stays removed.
            _storage->RemoveItem(plan[k].storageKey);
            if (plan[k].old) _storage->SetItem(plan[k].storageKey, *plan[k].old);
        }
        ThrowRefused(writes[i].key);
    }
}

bool BrowserSettingsStore::Has(std::string_view key) const {
    return _storage->GetItem(BrowserSettingsCodec::StorageKey(key)).has_value();
}

// Reports an entry only when it exists and Decode refuses it, which is also what Unfit requires of
// its input.
std::optional<UnfitValue> BrowserSettingsStore::GetUnfit(std::string_view key) const {
    const auto stored = _storage->GetItem(BrowserSettingsCodec::StorageKey(key));
    if (!stored || BrowserSettingsCodec::Decode(*stored)) return std::nullopt;
    return BrowserSettingsCodec::Unfit(*stored);
}

// The stored kind must match: an entry written by SetFloat reads as empty here, even when its
// value is whole.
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

// The copy is spelled out because a string_view does not convert to std::string implicitly.
void BrowserSettingsStore::SetText(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

// Items returns its own list, so removing pairs does not disturb the loop. The raw storage keys
// are used, so prefixed pairs that KeyOf or Decode would refuse go too.
void BrowserSettingsStore::Clear() {
    for (const auto& item : _storage->Items(BrowserSettingsCodec::kPrefix))
        _storage->RemoveItem(item.first);
}

std::vector<SettingEntry> BrowserSettingsStore::All() const {
    // The storage lists in no particular order; the map gives the bytewise key order of every backend.
    std::map<std::string, SettingValue> entries;
    // Pairs whose key or value cannot be read are left out, so a key can be missing here while Has
    // reports it.
    for (auto& [storageKey, stored] : _storage->Items(BrowserSettingsCodec::kPrefix)) {
        auto key = BrowserSettingsCodec::KeyOf(storageKey);
        if (!key) continue;
        auto value = BrowserSettingsCodec::Decode(stored);
        if (!value) continue;
        entries.insert_or_assign(std::move(*key), std::move(*value));
    }
    std::vector<SettingEntry> out;
    out.reserve(entries.size());
    // The map's keys are const and have to be copied; only the values can be moved.
    for (auto& [key, value] : entries)
        out.push_back({key, std::move(value)});
    return out;
}

} // namespace eng
