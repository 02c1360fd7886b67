// Reaching the run's shared objects from callbacks: the scene singletons and the configuration,
// or an exception naming what is missing, so the engine's failure boundary logs it and play goes
// on instead of a callback reading through a null pointer.
#pragma once

#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"

#include <stdexcept>
#include <string>

namespace game {

/// The scene singleton T; throws std::runtime_error when the running scene has none.
template <typename T> T& RequireInstance() {
    T* t = T::Instance();
    if (!t) throw std::runtime_error(std::string(T::kClassName) + ": the running scene has none");
    return *t;
}

/// The configuration; throws std::runtime_error when it cannot be loaded (the reason is logged).
inline GameConfig& RequireConfig() {
    GameConfig* config = GameConfig::Instance();
    if (!config) throw std::runtime_error("GameConfig: the configuration could not be loaded");
    return *config;
}

/// The progress store (made on first use).
inline DataManager& Progress() {
    return *DataManager::Instance();
}

} // namespace game
