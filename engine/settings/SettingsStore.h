// The key/value settings store: 32-bit integers, 32-bit floats and texts by string key.
// A key holds one value of one kind; writing another kind replaces it. Every write is durable
// when the call returns (for the backends that keep anything), so nothing written is lost; a group
// of writes that belong together goes through `Commit`, which stores all of them or none.
#pragma once

#include <cstdint>
#include <functional>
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

/// A stored value that fits none of the kinds: an integer beyond 32 bits, a float beyond the
/// float range, or an entry whose stored form is damaged. Only a file edited by hand (or by some
/// other program) holds one. It reads as absent from GetInt, GetFloat and GetText, which never
/// cut a value down; `GetUnfit` shows it, so that the game can mend it with a word instead of
/// losing it in silence.
struct UnfitValue {
    std::string text; ///< the value as it is stored, as text
    int beyond = 0;   ///< a whole number beyond 32 bits: +1 above, -1 below; 0 for anything else
    bool operator==(const UnfitValue&) const = default;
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

    /// Whether `key` holds a value of any kind (also one that fits none, see `GetUnfit`).
    virtual bool Has(std::string_view key) const = 0;
    /// The integer under `key`; empty when absent or of another kind.
    virtual std::optional<std::int32_t> GetInt(std::string_view key) const = 0;
    /// The float under `key`; empty when absent or of another kind.
    virtual std::optional<float> GetFloat(std::string_view key) const = 0;
    /// The text under `key`; empty when absent or of another kind.
    virtual std::optional<std::string> GetText(std::string_view key) const = 0;
    /// The value under `key` when it fits no kind; empty otherwise (also when absent). This
    /// default suits stores that can only hold values of the kinds.
    virtual std::optional<UnfitValue> GetUnfit(std::string_view) const { return std::nullopt; }

    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetText(std::string_view key, std::string_view value) = 0;

    /// Every entry, ordered by key.
    virtual std::vector<SettingEntry> All() const = 0;
    /// Removes every entry; throws like the writes do.
    virtual void Clear() = 0;
    /// Removes every entry but those whose key `keep` accepts (a reset of the player's progress
    /// that keeps the player's settings); throws like the writes do. This default clears the
    /// store and writes the kept entries back.
    virtual void ClearExcept(const std::function<bool(std::string_view key)>& keep);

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
