// The key/value settings store: 32-bit integers, 32-bit floats and texts by string key.
// A key holds one value of one kind; writing another kind replaces it. Every write is durable
// when the call returns (for the backends that keep anything), so nothing written is lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// One stored value: an integer, a float or a text.
using SettingValue = std::variant<std::int32_t, float, std::string>;

struct SettingEntry {
    std::string key;
    SettingValue value;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// Whether `key` holds a value of any kind.
    virtual bool Has(std::string_view key) const = 0;
    /// The integer under `key`; empty when absent or of another kind.
    virtual std::optional<std::int32_t> GetInt(std::string_view key) const = 0;
    /// The float under `key`; empty when absent or of another kind.
    virtual std::optional<float> GetFloat(std::string_view key) const = 0;
    /// The text under `key`; empty when absent or of another kind.
    virtual std::optional<std::string> GetText(std::string_view key) const = 0;

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetText(std::string_view key, std::string_view value) = 0;

    /// Every entry, ordered by key.
    virtual std::vector<SettingEntry> All() const = 0;
};

} // namespace eng
