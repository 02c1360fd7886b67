// The settings-store wrapper of the progress store: integers, floats and texts by key in the
// runtime's settings store, which keeps them on the device by itself. It holds no state; each call
// reaches the store of the current runtime. Stored values are never trusted: `GetRepaired` brings
// a damaged one back into its range and says so in the log.
#pragma once

#include "engine/settings/SettingsStore.h"
#include "game/foundation/SingleBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SaveCtr final : public SingleBase<SaveCtr> {
public:
    /// The integer under `key`, or `def` when there is none.
    std::int32_t Get(std::string_view key, std::int32_t def = 0) const;
    /// The float under `key`, or 0.
    float GetFloat(std::string_view key) const;
    /// The text under `key`, or the empty text.
    std::string GetString(std::string_view key) const;
    /// Whether `key` holds a value.
    bool Exit(std::string_view key) const;
    /// The value under `key` in the kind it was stored as, or nothing.
    std::optional<eng::SettingValue> GetRaw(std::string_view key) const;
    /// The value under `key` when it fits no kind (see `eng::UnfitValue`), or nothing.
    std::optional<eng::UnfitValue> GetUnfit(std::string_view key) const;

    /// The integer under `key`, mended when it cannot be right: one outside `lo` to `hi` (a whole
    /// number beyond 32 bits too) is replaced by the nearest of the two; one of another kind (or
    /// that cannot be read at all) by `def`. A value that is not a 32-bit integer is kept, as text,
    /// aside (`KeepAside`). Each mend writes the mended value and one warning line naming the
    /// key, the stored value and the value used. `def` when absent.
    std::int32_t GetRepaired(std::string_view key, std::int32_t def, std::int32_t lo, std::int32_t hi);
    /// Keeps `text`, a stored value of `key` that play cannot use, under the first of
    /// `SaveKeys::AsideKey(key, 1, 2, ...)` not yet taken, so an earlier one is never overwritten;
    /// returns that key.
    std::string KeepAside(std::string_view key, const std::string& text);

    /// One player action: every write while it lives is saved together with the others, or not at
    /// all. Steps nest; the outermost one saves.
    class Step {
    public:
        Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        eng::SettingsStep _step;
    };

    void Set(std::string_view key, std::int32_t value);
    void Set(std::string_view key, float value);
    void Set(std::string_view key, std::string_view value);
    void Set(std::string_view key, const char* value) { Set(key, std::string_view(value)); }
    void Set(std::string_view key, const std::string& value) { Set(key, std::string_view(value)); }

protected:
    void Init() override {}

private:
    friend class SingleBase<SaveCtr>;
    SaveCtr() = default;

    /// The current runtime's settings store; throws std::runtime_error when there is none.
    static eng::SettingsStore& Store();
    /// The current runtime's settings store, or nullptr.
    static eng::SettingsStore* FindStore();
};

} // namespace game
