#include "game/mower/PartModelSwap.h"

#include "engine/core/Object.h"
#include "game/run/GameManager.h"

namespace game::mower {

void ReplayEffect(const eng::ObjectRef& effect) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->needEffect) return;
    if (eng::Object* e = effect.Get()) {
        e->SetActive(false);
        e->SetActive(true);
    }
}

} // namespace game::mower
