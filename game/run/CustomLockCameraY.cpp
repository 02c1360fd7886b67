/*
 * Adjusts the camera at the last stage of the rig: the height is fixed, the game manager's cut
 * width becomes a target distance, and the kept distance eases towards it from frame to frame.
 */
#include "game/run/CustomLockCameraY.h"

#include "engine/math/PortableMath.h"
#include "game/run/GameManager.h"

#include <algorithm>
#include <cmath>

namespace game {

void CustomLockCameraY::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "m_YPosition", m_YPosition);
    eng::Field(v, "m_BaseWidth", m_BaseWidth);
    eng::Field(v, "m_BackPerWidth", m_BackPerWidth);
    eng::Field(v, "m_BackDamping", m_BackDamping);
}

// With a base of 2 and 0.5 per unit, a width of 6 gives (6 - 2) * 0.5 = 2; widths up to the base
// give 0.
float CustomLockCameraY::BackFor(float width) const {
    if (!std::isfinite(width)) return 0.0f;
    return std::max(0.0f, width - m_BaseWidth) * m_BackPerWidth;
}

void CustomLockCameraY::PostStage(eng::FollowRig&, eng::RigStage stage, eng::CameraState& state,
                                  float deltaTime) {
    if (stage != eng::RigStage::Finalize) return;
    state.position.y = m_YPosition;
    if (m_BackPerWidth == 0.0f) return;
    const GameManager* manager = GameManager::Instance();
    const float goal = manager ? BackFor(manager->weaponWidth()) : 0.0f;
    // The first placement jumps to the goal. Later frames close 1 - e^(-deltaTime / m_BackDamping)
    // of the gap, about 63 % when the two times are equal, so the easing does not depend on the
    // frame rate.
    if (!_placed || m_BackDamping <= 0.0f || deltaTime <= 0.0f)
        _back = goal;
    else
        _back += (goal - _back) * (1.0f - eng::Exp(-deltaTime / m_BackDamping));
    _placed = true;
    state.position -= (state.rotation * eng::Vec3(0.0f, 0.0f, 1.0f)) * _back;
}

} // namespace game
