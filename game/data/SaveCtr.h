// The settings-store wrapper of the progress store: integers, floats and texts by key in the
// runtime's settings store, which keeps them on the device by itself. It holds no state; each call
// reaches the store of the current runtime.
#pragma once

#include "game/foundation/SingleBase.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {
class SettingsStore;
}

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
};

} // namespace game
