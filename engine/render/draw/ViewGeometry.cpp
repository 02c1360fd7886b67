/*
 * Maps screen rectangles to framebuffer pixels and builds a camera's projection matrix, replacing
 * sizes, planes and angles the arithmetic could not handle; no call keeps any state.
 */
#include "engine/render/draw/ViewGeometry.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace eng {

PixelRect OnFramebuffer(const Vec4& pixels, Vec2 screen, int width, int height) {
    const auto at = [](float v, float size, int to) {
        const float f = size > 0.0f ? v / size : 0.0f;
        return std::clamp(static_cast<int>(std::lround(f * static_cast<float>(to))), 0, to);
    };
    // Edges are scaled and rounded rather than sizes, so areas that touch on screen still touch
    // here: at 800 pixels mapped to 1000, an edge at 333 lands on 416 for both neighbours.
    const int x0 = at(pixels.x, screen.x, width), x1 = at(pixels.x + pixels.z, screen.x, width);
    const int y0 = at(pixels.y, screen.y, height), y1 = at(pixels.y + pixels.w, screen.y, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect SceneArea(const Scene& scene, int width, int height) {
    const Screen* s = scene.runtime().Service<Screen>();
    if (!s) return {0, 0, width, height};
    const Vec2 size(static_cast<float>(s->width()), static_cast<float>(s->height()));
    return OnFramebuffer(s->area().AsVec4(), size, width, height);
}

Mat4 ProjectionFor(const Camera& cam, float aspect) {
    const float nearPlane = std::max(cam.nearClipPlane(), 1e-5f);
    // Keeps far beyond near, since equal planes would divide by zero: near 0.1 and far 0 give
    // 0.10011.
    const float farPlane = std::max(cam.farClipPlane(), nearPlane * 1.001f + 1e-5f);
    if (cam.orthographic()) {
        const float h = std::max(cam.orthographicSize(), 1e-6f);
        return glm::orthoRH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    const float fov = std::clamp(cam.fieldOfView(), 1e-3f, 179.9f);
    return glm::perspectiveRH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
}

} // namespace eng
