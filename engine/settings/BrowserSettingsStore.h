// The browser's settings store: every entry is one string pair in the page's storage
// (localStorage), laid out by BrowserSettingsCodec. Each write goes to the storage at once and
// synchronously, so a tab closed or reloaded right after a write loses nothing; reads go to the
// storage too, so values put there before the game starts (by a test, or another tab) are seen.
// The storage itself is an interface: the web platform supplies localStorage, tests a map.
#pragma once

#include "engine/settings/SettingsStore.h"

#include <memory>
#include <utility>

namespace eng {

class BrowserSettingsStore final : public SettingsStore {
public:
    /// String pairs by string key, as a page's localStorage holds them.
    class Storage {
    public:
        virtual ~Storage() = default;
        /// The string under `key`; empty when there is none.
        virtual std::optional<std::string> GetItem(const std::string& key) const = 0;
        /// Stores `value` under `key`; false when the storage refused it (full, or disabled).
        virtual bool SetItem(const std::string& key, const std::string& value) = 0;
        /// Removes `key` if it is there.
        virtual void RemoveItem(const std::string& key) = 0;
        /// Every pair whose key starts with `prefix`, in any order.
        virtual std::vector<std::pair<std::string, std::string>> Items(std::string_view prefix) const = 0;
    };

    /// A store over `storage`; throws std::invalid_argument when it is null.
    explicit BrowserSettingsStore(std::unique_ptr<Storage> storage);

    /// An entry whose stored text is damaged (or holds a number too large for its kind) is there,
    /// but reads as none of the kinds: `GetUnfit` shows it, and the next write replaces it.
    bool Has(std::string_view key) const override;
    std::optional<std::int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetText(std::string_view key) const override;
    std::optional<UnfitValue> GetUnfit(std::string_view key) const override;

    /// Writes throw std::runtime_error naming the key when the storage refuses them; the old value
    /// is kept then.
    void SetInt(std::string_view key, std::int32_t value) override;
    /// Throws std::invalid_argument for NaN, as every backend does.
    void SetFloat(std::string_view key, float value) override;
    void SetText(std::string_view key, std::string_view value) override;
    /// Removes the game's pairs only; whatever else the page keeps stays.
    void Clear() override;

    std::vector<SettingEntry> All() const override;

    /// Writes every entry in this one synchronous call (so within one task of the page: no other
    /// tab's or event's code runs in between); when the storage refuses one, the entries already
    /// written get their old texts back and SettingsError is thrown.
    void Commit(const std::vector<SettingEntry>& writes) override;

private:
    std::optional<SettingValue> Read(std::string_view key) const;
    void Write(std::string_view key, const SettingValue& value);

    std::unique_ptr<Storage> _storage;
};

} // namespace eng
