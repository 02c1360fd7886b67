// Reaching the run's shared objects: the scene singletons, the configuration, the progress store
// and the tween system. The Require forms throw std::runtime_error naming what is missing, so the
// engine's failure boundary logs it and play goes on instead of a callback reading through a null
// pointer.
#pragma once

#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"

#include <stdexcept>
#include <string>

namespace eng {
class TweenSystem;
}

namespace game {

/// The scene singleton T; throws std::runtime_error when the running scene has none.
template <typename T> T& RequireInstance() {
    T* t = T::Instance();
    if (!t) throw std::runtime_error(std::string(T::kClassName) + ": the running scene has none");
    return *t;
}

/// The configuration; throws std::runtime_error when it cannot be loaded (the reason is logged).
GameConfig& RequireConfig();

/// The progress store (made on first use).
inline DataManager& Progress() {
    return *DataManager::Instance();
}

/// The tween system of the runtime the game runs in, or nullptr (for effects that can do without).
eng::TweenSystem* FindTweens();

/// The tween system of the runtime the game runs in; throws std::runtime_error when there is none.
eng::TweenSystem& RequireTweens();

} // namespace game
