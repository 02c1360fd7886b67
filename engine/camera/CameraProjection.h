// A camera's projection and pose at one moment, with the values made safe to compute with: what
// its conversions between world points and screen pixels and its matrices are made from. The
// camera keeps one and builds it again only when one of its inputs changed, so code that projects
// many points (a layout that keeps clear of a model's box) pays for the camera once.
#pragma once

#include "engine/math/Math.h"

namespace eng {

struct CameraProjection {
    bool orthographic = false;
    float tanHalfFov = 0.0f;
    float fovRadians = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    float halfHeight = 0.0f; ///< of the orthographic view, world units
    Vec4 pixels{0.0f};       ///< the viewport in screen pixels: x, y, width, height
    float aspect = 1.0f;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; ///< normalised
    Mat4 worldToCamera{1.0f};              ///< world to GL view space (looking down -z)
    Mat4 projection{1.0f};                 ///< view to clip space (depth -1..1)

    /// Fills in the two matrices from the values above.
    void ComputeMatrices();

    /// Pixel position of a world point (x right, y up), z its distance along the view direction.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at pixel (screen.x, screen.y), `screen.z` units along the view direction.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the near plane through a pixel; its direction is normalised.
    Ray ScreenPointToRay(const Vec2& screen) const;

private:
    Vec3 ScreenToLocal(const Vec2& screen, float depth) const;
};

} // namespace eng
