/*
 * Reuses effect copies so that playing a cut creates no objects. Init builds them up front; Get
 * takes one from the front of the queue, restarts it at the cut and puts it at the back, so a copy
 * is reused only after the others have had their turn.
 */
#include "game/run/CutEffectRing.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/run/PlayerCtr.h"

#include <stdexcept>

namespace game {

CutEffectRing::CutEffectRing(eng::Behaviour& owner, const eng::ObjectRef& effect)
    : _owner(owner), _effect(effect) {}

void CutEffectRing::Init(std::int32_t count) {
    _effePool.clear();
    if (count <= 0) return;
    if (!_effect) throw std::invalid_argument("effect: the cut-effect template is missing");
    PlayerCtr* player = PlayerCtr::Instance();
    eng::Transform* parent = player ? &player->transform() : nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        eng::Object& copy = _owner.scene().Instantiate(*_effect, parent);
        copy.SetActive(false);
        _effePool.emplace_back(copy);
    }
}

eng::Object* CutEffectRing::Get(const eng::Vec3& pos, const eng::Vec3& dir) {
    eng::Object* fx = nullptr;
    // Copies destroyed in the meantime come out as null and are dropped for good, so the ring can
    // shrink.
    while (!fx && !_effePool.empty()) {
        fx = _effePool.front().Get();
        _effePool.pop_front();
    }
    if (!fx) return nullptr;
    // A copy may still be active from its last use; without switching it off, the activation below
    // would change nothing. Moving it while off keeps it from playing at the old place.
    fx->SetActive(false);
    fx->transform().SetPosition(pos);
    fx->transform().SetRotation(eng::QuatLookRotation(dir, eng::Vec3(0.0f, 1.0f, 0.0f)));
    fx->SetActive(true); // re-activation restarts the effect
    _effePool.emplace_back(*fx);
    return fx;
}

} // namespace game
