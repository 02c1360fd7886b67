/*
 * Moves carts along their paths once per frame. Enabling a cart lists it with the system found as
 * a runtime service and disabling takes it off; the cart stage then advances each listed cart,
 * which updates its distance and places its object.
 */
#include "engine/path/PathCart.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace eng {

void PathCart::Advance(float deltaTime) {
    SmoothPath* p = path.Get();
    if (!p) return;
    // Carts stop at either end, and a negative speed runs backwards. On a path of length 10, 9.5
    // plus 1 ends at 10.
    position = std::clamp(position + speed * deltaTime, 0.0f, p->PathLength());
    Place();
}

void PathCart::Place() {
    SmoothPath* p = path.Get();
    if (!p) return;
    transform().SetPosition(p->WorldPositionAtDistance(position));
    transform().SetRotation(p->WorldRotationAtDistance(position));
}

void PathCart::OnEnable() {
    if (auto* s = scene().runtime().Service<PathCartSystem>()) s->Add(*this);
}

void PathCart::OnDisable() {
    if (auto* s = scene().runtime().Service<PathCartSystem>()) s->Remove(*this);
}

void PathCartSystem::Install(Runtime& runtime, PathCartSystem& system) {
    runtime.SetService<PathCartSystem>(&system);
    runtime.SetStage(FrameStage::Carts, [&runtime, &system] { system.Update(runtime.time().deltaTime); });
}

void PathCartSystem::Add(PathCart& cart) {
    // A second entry would move the cart twice per frame.
    for (const auto& c : _carts)
        if (c.Get() == &cart) return;
    _carts.emplace_back(&cart);
}

void PathCartSystem::Remove(PathCart& cart) {
    std::erase_if(_carts, [&cart](const Ref<PathCart>& c) { return !c || c.Get() == &cart; });
}

void PathCartSystem::Update(float deltaTime) {
    // A copy: a cart's move may enable or disable carts.
    const std::vector<Ref<PathCart>> carts = _carts;
    for (const auto& ref : carts) {
        PathCart* c = ref.Get();
        // An earlier cart in this pass may have disabled or destroyed this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        c->scene().Guard(*c, "Advance", [c, deltaTime] { c->Advance(deltaTime); });
    }
}

} // namespace eng
