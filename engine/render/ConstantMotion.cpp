/*
 * Advances the transform by velocity times frame time: at 3 units per second, a 0.02 s frame moves
 * it 0.06 units.
 */
#include "engine/render/ConstantMotion.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace eng {

void ConstantMotion::Fields(FieldVisitor& v) {
    Field(v, "velocity", velocity);
    Field(v, "unscaledTime", unscaledTime);
}

void ConstantMotion::Update() {
    const float dt = unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
    // A stopped clock or zero velocity leaves the position unwritten.
    if (dt <= 0.0f || velocity == Vec3(0.0f)) return;
    transform().SetPosition(transform().position() + velocity * dt);
}

} // namespace eng
