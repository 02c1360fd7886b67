#include "game/data/SaveCtr.h"

#include "engine/core/Runtime.h"
#include "engine/settings/SettingsStore.h"

#include <stdexcept>

namespace game {

eng::SettingsStore& SaveCtr::Store() {
    eng::Runtime* runtime = eng::Runtime::Current();
    eng::SettingsStore* store = runtime ? runtime->Service<eng::SettingsStore>() : nullptr;
    if (!store) throw std::runtime_error("SaveCtr: the runtime has no settings store");
    return *store;
}

std::int32_t SaveCtr::Get(std::string_view key, std::int32_t def) const {
    return Store().GetInt(key).value_or(def);
}

float SaveCtr::GetFloat(std::string_view key) const {
    return Store().GetFloat(key).value_or(0.0f);
}

std::string SaveCtr::GetString(std::string_view key) const {
    return Store().GetText(key).value_or(std::string());
}

bool SaveCtr::Exit(std::string_view key) const {
    return Store().Has(key);
}

void SaveCtr::Set(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}

void SaveCtr::Set(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void SaveCtr::Set(std::string_view key, std::string_view value) {
    Store().SetText(key, value);
}

} // namespace game
