#include "engine/camera/CameraProjection.h"

#include <cmath>

namespace eng {

namespace {
// Points this close to the camera plane are projected as if just in front of (or behind) it, so a
// point at the camera gives huge but finite pixels instead of a division by zero.
constexpr float kMinDepth = 1e-7f;

float SafeDepth(float z) {
    if (std::fabs(z) >= kMinDepth) return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}
} // namespace

void CameraProjection::ComputeMatrices() {
    // Camera space has +z forward; GL view space looks down -z, hence the mirror on z.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    worldToCamera = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
    if (orthographic) {
        const float h = halfHeight;
        const float w = h * aspect;
        projection = glm::orthoRH_NO(-w, w, -h, h, nearPlane, farPlane);
    } else {
        // glm::perspectiveRH_NO from the tangent already made (glm's takes the library's).
        projection = Mat4(0.0f);
        projection[0][0] = 1.0f / (aspect * tanHalfFov);
        projection[1][1] = 1.0f / tanHalfFov;
        projection[2][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        projection[2][3] = -1.0f;
        projection[3][2] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    }
}

Vec3 CameraProjection::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 local = glm::conjugate(rotation) * (world - position);
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2(local.x / (halfHeight * aspect), local.y / halfHeight);
    } else {
        // Same as dividing clip coordinates by w: points behind the camera come out mirrored.
        const float z = SafeDepth(local.z);
        ndc = Vec2(local.x / (z * tanHalfFov * aspect), local.y / (z * tanHalfFov));
    }
    const Vec2 pixel(pixels.x + (ndc.x * 0.5f + 0.5f) * pixels.z,
                     pixels.y + (ndc.y * 0.5f + 0.5f) * pixels.w);
    return Vec3(pixel, local.z);
}

Vec3 CameraProjection::ScreenToLocal(const Vec2& screen, float depth) const {
    const Vec2 ndc((screen.x - pixels.x) / pixels.z * 2.0f - 1.0f,
                   (screen.y - pixels.y) / pixels.w * 2.0f - 1.0f);
    if (orthographic) return Vec3(ndc.x * halfHeight * aspect, ndc.y * halfHeight, depth);
    return Vec3(ndc.x * tanHalfFov * aspect * depth, ndc.y * tanHalfFov * depth, depth);
}

Vec3 CameraProjection::ScreenToWorldPoint(const Vec3& screen) const {
    return position + rotation * ScreenToLocal(Vec2(screen), screen.z);
}

Ray CameraProjection::ScreenPointToRay(const Vec2& screen) const {
    Ray ray;
    const Vec3 nearLocal = ScreenToLocal(screen, nearPlane);
    ray.origin = position + rotation * nearLocal;
    const Vec3 localDir = orthographic ? Vec3(0.0f, 0.0f, 1.0f) : glm::normalize(nearLocal);
    ray.direction = glm::normalize(rotation * localDir);
    return ray;
}

} // namespace eng
