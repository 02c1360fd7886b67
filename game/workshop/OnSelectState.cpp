/*
 * Finds the mesh renderer of its object once at start, hides it, and then lets pointer enter and
 * exit switch its visibility.
 */
#include "game/workshop/OnSelectState.h"

#include "engine/core/Object.h"

namespace game {

void OnSelectState::Start() {
    _meshRenderer = eng::Ref<eng::MeshRenderer>(object().GetComponent<eng::MeshRenderer>());
    Show(false);
}

void OnSelectState::Show(bool shown) {
    if (eng::MeshRenderer* r = _meshRenderer.Get()) r->visible = shown;
}

} // namespace game
