// A camera rig extension that pins the camera's height: whatever the rig computes, the final
// camera position has y = `m_YPosition`, so the view does not rise or sink while following.
#pragma once

#include "engine/camera/RigExtension.h"
#include "engine/core/Behaviour.h"

namespace game {

class CustomLockCameraY final : public eng::Behaviour, public eng::RigExtension {
public:
    /// Lock the camera's Y position to this value.
    float m_YPosition = 10.0f;

    void Fields(eng::FieldVisitor& v) override { eng::Field(v, "m_YPosition", m_YPosition); }

    /// At the rig's final stage, sets the computed height; other stages are left alone.
    void PostStage(eng::FollowRig& rig, eng::RigStage stage, eng::CameraState& state,
                   float deltaTime) override;
};

} // namespace game
