// Lends a camera another pose for a while: the camera's object is placed at the pose and put back
// where it was when the override ends, so whatever placed it (a follow rig, the game) finds it
// as it left it. A tool looks through a camera of the scene without moving it for good.
#pragma once

#include "engine/camera/OrbitCamera.h"
#include "engine/core/Transform.h"

#include <optional>

namespace eng {

class PoseOverride {
public:
    /// Places `transform` at `pose` (its world position and rotation) until destroyed; with no
    /// pose it changes nothing.
    PoseOverride(Transform* transform, const std::optional<CameraPose>& pose);
    ~PoseOverride();
    PoseOverride(const PoseOverride&) = delete;
    PoseOverride& operator=(const PoseOverride&) = delete;

private:
    Transform* _transform = nullptr; ///< null when nothing was moved
    CameraPose _saved;
};

} // namespace eng
