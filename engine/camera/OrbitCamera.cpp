/*
 * Keeps a view as a target, yaw, pitch and distance, and derives position and rotation from them
 * on request. The constructor, Orbit and Zoom pass angles and distance through the same limits, so
 * Pose works from values in range.
 */
#include "engine/camera/OrbitCamera.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float ClampPitch(float degrees) {
    // NaN is handled apart because std::clamp would hand it back unchanged.
    return std::isnan(degrees) ? OrbitCamera::kMinPitch
                               : std::clamp(degrees, OrbitCamera::kMinPitch, OrbitCamera::kMaxPitch);
}
float ClampDistance(float d) {
    return std::isnan(d) ? OrbitCamera::kMinDistance
                         : std::clamp(d, OrbitCamera::kMinDistance, OrbitCamera::kMaxDistance);
}
float WrapYaw(float degrees) {
    return std::isfinite(degrees) ? Wrap360(degrees) : 0.0f;
}
} // namespace

OrbitCamera::OrbitCamera(const Vec3& target, float yawDegrees, float pitchDegrees, float distance)
    : _target(target), _yaw(WrapYaw(yawDegrees)), _pitch(ClampPitch(pitchDegrees)),
      _distance(ClampDistance(distance)) {}

OrbitCamera OrbitCamera::Facing(const CameraPose& pose, float fallbackDistance) {
    const Vec3 f = glm::normalize(pose.rotation * Vec3(0.0f, 0.0f, 1.0f));
    const float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    const float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f)) * kRadToDeg;
    float distance = fallbackDistance;
    // Looking down: the ground point under the view's centre, when it is not too far off.
    if (f.y < 0.0f) {
        // Distance along the view ray to y = 0: from a height of 10 with f.y = -0.5 it is 20.
        const float toGround = pose.position.y / -f.y;
        if (toGround >= kMinDistance && toGround <= kMaxDistance) distance = toGround;
    }
    // The target uses the same clamped distance the constructor stores, so Pose leads back to the
    // given position unless the pitch had to be clamped.
    const OrbitCamera facing(pose.position + f * ClampDistance(distance), yaw, pitch, distance);
    return facing;
}

void OrbitCamera::Orbit(float dx, float dy) {
    if (std::isfinite(dx)) _yaw = WrapYaw(_yaw + dx * kDegreesPerPixel);
    if (std::isfinite(dy)) _pitch = ClampPitch(_pitch + dy * kDegreesPerPixel);
}

void OrbitCamera::Zoom(float steps) {
    // Steps multiply, so two steps in take 10 to 8.1 and two steps out undo it, within the limits.
    if (std::isfinite(steps)) _distance = ClampDistance(_distance * std::pow(kZoomPerStep, steps));
}

Vec3 OrbitCamera::Forward() const {
    const float y = _yaw * kDegToRad, p = _pitch * kDegToRad;
    return Vec3(std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
}

CameraPose OrbitCamera::Pose() const {
    const Vec3 f = Forward();
    return CameraPose{_target - f * _distance, QuatLookRotation(f)};
}

} // namespace eng
