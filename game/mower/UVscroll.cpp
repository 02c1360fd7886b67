/*
 * Slides a texture by writing a fresh offset to the material each frame. Start looks the renderer
 * up once, and Update does nothing while there is no renderer or the material slot is empty.
 */
#include "game/mower/UVscroll.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/data/GameConfig.h"

#include <stdexcept>
#include <string>

namespace game {

void UVscroll::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "materialId", materialId);
    eng::Field(v, "scrollSpeedX", scrollSpeedX);
    eng::Field(v, "scrollSpeedY", scrollSpeedY);
}

void UVscroll::Start() {
    rend = object().GetComponent<eng::Renderer>();
}

void UVscroll::Update() {
    eng::Renderer* r = rend.Get();
    if (!r) return;
    if (materialId < 0 || static_cast<std::size_t>(materialId) >= r->materialCount())
        throw std::out_of_range("materialId: " + std::to_string(materialId) + " is outside the " +
                                std::to_string(r->materialCount()) + " materials of the renderer");
    eng::Material* m = r->MaterialAt(static_cast<std::size_t>(materialId));
    if (!m) return;
    // Taken from total time, not summed per frame, so the frame rate adds no drift: after 3
    // seconds a speed of 0.5 gives an offset of 1.5.
    const auto t = static_cast<float>(time().time);
    m->SetTextureOffset(GameConfig::MainTex, eng::Vec2(t * scrollSpeedX, t * scrollSpeedY));
}

} // namespace game
