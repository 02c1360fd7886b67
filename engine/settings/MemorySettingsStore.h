// A settings store that keeps its values in memory only, for tests and the headless simulator.
// It follows the same kind and replacement rules as the persistent backends; nothing outlives it.
#pragma once

#include "engine/settings/SettingsStore.h"

#include <map>

namespace eng {

class MemorySettingsStore final : public SettingsStore {
public:
    bool Has(std::string_view key) const override;
    std::optional<std::int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetText(std::string_view key) const override;
    std::optional<UnfitValue> GetUnfit(std::string_view key) const override;

    void SetInt(std::string_view key, std::int32_t value) override;
    /// Throws `std::invalid_argument` for NaN, which the persistent backends cannot keep either.
    void SetFloat(std::string_view key, float value) override;
    void SetText(std::string_view key, std::string_view value) override;

    std::vector<SettingEntry> All() const override;
    void Clear() override {
        _values.clear();
        _unfit.clear();
    }

    /// Keeps a value that fits no kind under `key` (a copy of a file's store holds them as the
    /// file did); the next write of the key replaces it.
    void PutUnfit(std::string_view key, UnfitValue value);

private:
    void Put(std::string_view key, SettingValue value);

    // std::less<> lets lookups take a string_view without building a string; std::string's
    // ordering is bytewise, the same order the SQLite backend returns.
    std::map<std::string, SettingValue, std::less<>> _values;
    std::map<std::string, UnfitValue, std::less<>> _unfit;
};

} // namespace eng
