// A camera rig that follows a target object: each frame it computes the camera's pose in stages
// (body, aim, noise, finalize), lets its extensions adjust the state after every stage, and then
// places the camera's object. It runs after everything else has moved (see CameraRigSystem).
#pragma once

#include "engine/camera/RigExtension.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

/// The frame the follow offset is given in.
enum class RigOffsetSpace : std::int32_t { World = 0, Target = 1 };
inline const std::vector<std::string_view>& EnumNames(RigOffsetSpace) {
    static const std::vector<std::string_view> names{"World", "Target"};
    return names;
}

/// How the rig turns the camera.
enum class RigAimMode : std::int32_t { LookAt = 0, Fixed = 1 };
inline const std::vector<std::string_view>& EnumNames(RigAimMode) {
    static const std::vector<std::string_view> names{"LookAt", "Fixed"};
    return names;
}

class FollowRig : public Behaviour {
public:
    // ---- Designer fields ----
    /// The object followed; without one the camera keeps its position.
    ObjectRef target;
    /// The object placed by the rig (it usually carries the Camera); empty: the rig's own object.
    ObjectRef cameraObject;
    /// Camera position relative to the target, in world units.
    Vec3 offset{0.0f, 5.0f, -10.0f};
    RigOffsetSpace offsetSpace = RigOffsetSpace::World;
    RigAimMode aimMode = RigAimMode::LookAt;
    /// Added to the target's position to get the point looked at (world units).
    Vec3 lookAtOffset{0.0f};
    /// The rotation in Fixed mode, Euler angles in degrees.
    Vec3 fixedEulerAngles{0.0f};
    /// Time constants in seconds of the position and rotation smoothing; 0 follows at once.
    float positionDamping = 0.0f;
    float rotationDamping = 0.0f;
    /// Field of view in degrees given to the camera; 0 keeps the camera's own.
    float fieldOfView = 0.0f;
    /// Shake in world units along the camera's axes, and its frequency in hertz; 0 is off.
    float noiseAmplitude = 0.0f;
    float noiseFrequency = 1.0f;

    void Fields(FieldVisitor& v) override;

    // ---- Running ----
    /// Computes this frame's camera state and places the camera (CameraRigSystem calls it).
    void Step(float deltaTime);
    /// Makes the next step jump to its goal without damping (after a teleport, say).
    void Snap() { _hasPrevious = false; }
    /// Snaps every active rig in `target`'s scene that follows it: for whoever teleports an
    /// object, so the cameras on it do not glide after it. Answers how many rigs were snapped.
    static int SnapRigsFollowing(const Object& target);
    /// The state written to the camera by the last step.
    const CameraState& state() const { return _state; }
    /// The transform the rig places, or nullptr when the camera object it named is destroyed.
    Transform* drivenTransform() const;

    // ---- Extensions ----
    /// Adds an extension after those found on the rig's object (ignored when already present).
    /// An extension that is a behaviour is dropped when its object is destroyed; any other must be
    /// removed before it dies.
    void AddExtension(RigExtension& extension);
    void RemoveExtension(RigExtension& extension);
    /// Looks again for extensions among the behaviours of the rig's object.
    void RefreshExtensions();
    size_t extensionCount() const { return _extensions.size(); }

protected:
    void Start() override;

private:
    struct Entry {
        RigExtension* extension = nullptr;
        Behaviour* behaviour = nullptr; ///< the extension as a behaviour, when it is one
        ObjectRef owner;                ///< its object, so a destroyed one is noticed
        bool found = false;             ///< found on the rig's object (not registered)
    };

    void RunExtensions(RigStage stage, CameraState& state, float deltaTime);
    float StartFov(Transform& camera) const;

    std::vector<Entry> _extensions;
    bool _extensionsCollected = false;
    bool _hasPrevious = false;
    Vec3 _previousPosition{0.0f}; ///< the damped pose, before noise and the final adjustments
    Quat _previousRotation{IdentityQuat()};
    CameraState _state;
};

} // namespace eng
