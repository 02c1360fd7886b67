// A camera rig extension that pins the camera's height and backs the camera away as the mower's
// cut grows: whatever the rig computes, the final camera position has y = `m_YPosition`, moved
// back along the view by `m_BackPerWidth` for every unit the cut width exceeds `m_BaseWidth`, so
// a wide row of blades stays on screen and above the workshop panel.
#pragma once

#include "engine/camera/RigExtension.h"
#include "engine/core/Behaviour.h"

namespace game {

class CustomLockCameraY final : public eng::Behaviour, public eng::RigExtension {
public:
    /// Lock the camera's Y position to this value.
    float m_YPosition = 10.0f;
    /// Cut width up to which the camera keeps its designed place (world units).
    float m_BaseWidth = 0.0f;
    /// World units the camera backs away along its view per unit of cut width above the base;
    /// 0 keeps the camera where the rig and the height lock put it.
    float m_BackPerWidth = 0.0f;
    /// Time constant in seconds of the easing towards a new distance; 0 moves at once.
    float m_BackDamping = 0.0f;

    void Fields(eng::FieldVisitor& v) override;

    /// At the rig's final stage, sets the computed height and backs the camera away for the
    /// current cut width; other stages are left alone.
    void PostStage(eng::FollowRig& rig, eng::RigStage stage, eng::CameraState& state,
                   float deltaTime) override;

    /// The distance backed away in the last final stage (world units).
    float backDistance() const { return _back; }
    /// The distance backed away for a cut width of `width`.
    float BackFor(float width) const;

private:
    float _back = 0.0f;
    bool _placed = false; ///< `_back` holds a distance from an earlier frame
};

} // namespace game
