// A hover highlight: the mesh on the object shows only while the pointer is over the object,
// for example over a slot while a part is dragged across it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class OnSelectState final : public eng::Behaviour,
                            public eng::PointerEnterHandler,
                            public eng::PointerExitHandler,
                            public eng::PointerClickHandler {
public:
    /// The mesh renderer of the same object, found at start.
    eng::Ref<eng::MeshRenderer> _meshRenderer;

    void OnPointerEnter(const eng::PointerEventData&) override { Show(true); }
    void OnPointerExit(const eng::PointerEventData&) override { Show(false); }
    void OnPointerClick(const eng::PointerEventData&) override {}

protected:
    void Start() override;

private:
    void Show(bool shown);
};

} // namespace game
