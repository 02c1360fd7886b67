#include "game/run/CustomLockCameraY.h"

namespace game {

void CustomLockCameraY::PostStage(eng::FollowRig&, eng::RigStage stage, eng::CameraState& state, float) {
    if (stage == eng::RigStage::Finalize) state.position.y = m_YPosition;
}

} // namespace game
