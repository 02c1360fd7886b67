// A camera that circles a point: turned about the vertical by a yaw, tilted down by a pitch and
// held at a distance. A tool's free look around a scene: pointer drags orbit it, a wheel zooms
// it. Pure maths over plain values; it places no object (PoseOverride.h lends its pose to one).
#pragma once

#include "engine/math/Math.h"

namespace eng {

/// Where a camera stands and how it is turned (world space; it looks along its +z, y up).
struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class OrbitCamera {
public:
    /// Degrees of yaw and pitch per pixel a drag moves.
    static constexpr float kDegreesPerPixel = 0.3f;
    /// The pitch stays within this many degrees of straight down and of level.
    static constexpr float kMinPitch = 5.0f;
    static constexpr float kMaxPitch = 89.0f;
    /// The distance stays within these (world units).
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxDistance = 500.0f;
    /// Each wheel step brings the camera this factor nearer.
    static constexpr float kZoomPerStep = 0.9f;

    OrbitCamera() = default;
    /// Circles `target` from `yawDegrees` (0 looks along +z, 90 along +x), `pitchDegrees` down
    /// (clamped) at `distance` (clamped).
    OrbitCamera(const Vec3& target, float yawDegrees, float pitchDegrees, float distance);

    /// The orbit that reproduces a camera at `pose`: it circles the point where the camera's view
    /// meets the ground (y = 0) when it looks down at it within the largest distance, else the
    /// point `fallbackDistance` ahead. A pose looking up or level is tilted down to the smallest pitch.
    static OrbitCamera Facing(const CameraPose& pose, float fallbackDistance = 10.0f);

    /// A drag of `dx`, `dy` pixels (x right, y up): right turns the camera to the right about
    /// its target, up tilts it down to look more steeply.
    void Orbit(float dx, float dy);
    /// Wheel steps: positive comes nearer, negative goes away.
    void Zoom(float steps);

    Vec3 target() const { return _target; }
    float yaw() const { return _yaw; }
    float pitch() const { return _pitch; }
    float distance() const { return _distance; }
    /// The unit direction the camera looks along.
    Vec3 Forward() const;
    /// The pose: `distance` back from the target along `Forward`, looking at it, no roll.
    CameraPose Pose() const;

private:
    Vec3 _target{0.0f};
    float _yaw = 0.0f;
    float _pitch = 45.0f;
    float _distance = 10.0f;
};

} // namespace eng
