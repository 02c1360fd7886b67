#include "game/mower/PartModelSwap.h"

#include "engine/core/Object.h"
#include "game/run/GameManager.h"

#include <stdexcept>

namespace game::mower {

GameConfig::MowerConfig& Mower() {
    GameConfig* config = GameConfig::Instance();
    if (!config) throw std::runtime_error("the configuration GameConfig could not be loaded");
    return config->mowerConfig;
}

void ReplayEffect(const eng::ObjectRef& effect) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->needEffect) return;
    if (eng::Object* e = effect.Get()) {
        e->SetActive(false);
        e->SetActive(true);
    }
}

} // namespace game::mower
