// The hook through which game code adjusts what a camera rig computes: the rig hands each
// extension the camera state after every stage of its per-frame computation.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

class FollowRig;

/// The stages of a rig's per-frame computation, in the order they run.
enum class RigStage : std::int32_t {
    Body = 0,     ///< position: follows the target with its offset and damping
    Aim = 1,      ///< rotation: looks at the target or keeps a fixed rotation
    Noise = 2,    ///< shake added on top (not remembered by the damping)
    Finalize = 3, ///< the last stage; what the state holds afterwards goes to the camera
};

inline const std::vector<std::string_view>& EnumNames(RigStage) {
    static const std::vector<std::string_view> names{"Body", "Aim", "Noise", "Finalize"};
    return names;
}

/// The camera pose and lens a rig is computing.
struct CameraState {
    Vec3 position{0.0f};           ///< world position
    Quat rotation{IdentityQuat()}; ///< world rotation (+z is the view direction)
    float fov = 60.0f;             ///< vertical field of view in degrees
};

/// Implemented by behaviours on a rig's object (found when the rig starts) or by anything
/// registered with `FollowRig::AddExtension`.
class RigExtension {
public:
    virtual ~RigExtension() = default;
    /// Called after each stage with the state so far; may change it. `deltaTime` is in seconds.
    virtual void PostStage(FollowRig& rig, RigStage stage, CameraState& state, float deltaTime) = 0;
};

} // namespace eng
