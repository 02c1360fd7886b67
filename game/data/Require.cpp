/*
 * Turns null results into exceptions for callers that cannot go on without the object.
 */
#include "game/data/Require.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"

namespace game {

GameConfig& RequireConfig() {
    GameConfig* config = GameConfig::Instance();
    if (!config) throw std::runtime_error("GameConfig: the configuration could not be loaded");
    return *config;
}

eng::TweenSystem* FindTweens() {
    eng::Runtime* runtime = eng::Runtime::Current();
    // A missing runtime and a runtime without the service both give nullptr, so RequireTweens
    // reports them alike.
    return runtime ? runtime->Service<eng::TweenSystem>() : nullptr;
}

eng::TweenSystem& RequireTweens() {
    eng::TweenSystem* tweens = FindTweens();
    if (!tweens) throw std::runtime_error("TweenSystem: the runtime has no tween system");
    return *tweens;
}

} // namespace game
