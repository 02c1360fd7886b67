// The key/value settings store: 32-bit integers, 32-bit floats and texts by string key.
// A key holds one value of one kind; writing another kind replaces it. Every write is durable
// when the call returns (for the backends that keep anything), so nothing written is lost; a group
// of writes that belong together goes through `Commit`, which stores all of them or none.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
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

/// A store that cannot be opened or cannot write: `what()` is the technical account for the log,
/// `reason()` the same in plain words for the player ("the disk is full").
class SettingsError : public std::runtime_error {
public:
    SettingsError(const std::string& what, std::string reason)
        : std::runtime_error(what), _reason(std::move(reason)) {}
    const std::string& reason() const { return _reason; }

private:
    std::string _reason;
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
    /// Removes every entry (the player's "reset progress"); throws like the writes do.
    virtual void Clear() = 0;

    /// Writes every entry of `writes` as one step: when it returns all of them are stored, when it
    /// throws none is (the earlier values stay). Throws std::invalid_argument for a NaN float
    /// before anything is written. This default suits stores whose single writes cannot fail.
    virtual void Commit(const std::vector<SettingEntry>& writes);

    /// Starts a step: the writes until the matching `EndStep` belong together. Steps nest; only
    /// the outermost one counts. Stores that write every value at once and cannot fail halfway
    /// ignore steps; the guarded store gathers a step's writes and commits them at its end.
    virtual void BeginStep() {}
    /// Ends the step begun last.
    virtual void EndStep() {}

protected:
    /// Throws std::invalid_argument when a float of `writes` is NaN, which no backend can keep.
    static void RequireStorable(const std::vector<SettingEntry>& writes);
    /// Writes one entry through the single-value setters.
    void PutEntry(const SettingEntry& entry);
};

/// Keeps a step of `store` open for the lifetime of the scope (also when it is left by an
/// exception, so a failed action never leaves a step hanging).
class SettingsStep {
public:
    explicit SettingsStep(SettingsStore* store) : _store(store) {
        if (_store) _store->BeginStep();
    }
    ~SettingsStep() {
        if (_store) _store->EndStep();
    }
    SettingsStep(const SettingsStep&) = delete;
    SettingsStep& operator=(const SettingsStep&) = delete;

private:
    SettingsStore* _store;
};

} // namespace eng
