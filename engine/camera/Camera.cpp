/*
 * Checks camera settings as they are set, and derives the projection from them, the screen and the
 * object's pose. The viewport is first turned into pixels, then gathered with the pose and lens
 * values into a snapshot; `projection` rebuilds its matrices only when that snapshot differs from
 * the last one. The setters therefore need not mark anything as changed, and the point conversions
 * follow a moved object by themselves. Values loaded through `Fields` bypass the setters, so the
 * derivation replaces or clamps what it cannot compute with.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/Screen.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace eng {

namespace {
// Limits that keep the matrices invertible when a scene file carries values the setters would
// have refused; the setters themselves reject such values outright.
constexpr float kMinFov = 1e-3f;
// Stays below 180 because the tangent of half the angle grows without bound there.
constexpr float kMaxFov = 179.9f;
constexpr float kMinNear = 1e-5f;
// The viewport's height divides its width in the aspect, so it must not reach zero.
constexpr float kMinExtent = 1e-6f;

bool Finite(float v) {
    return std::isfinite(v);
}
} // namespace

// Written as a negated range so that a value that is not a number, which fails every comparison,
// is refused too. The other setters use the same form.
void Camera::SetFieldOfView(float degrees) {
    if (!(degrees > 0.0f && degrees < 180.0f)) throw std::invalid_argument("degrees must be in (0, 180)");
    _fieldOfView = degrees;
}

// Takes both planes at once because each limits the other, and stores neither until both have
// passed, so a refused call leaves the old pair in place.
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!(nearPlane > 0.0f) || !Finite(nearPlane)) throw std::invalid_argument("nearPlane must be positive");
    if (!(farPlane > nearPlane) || !Finite(farPlane))
        throw std::invalid_argument("farPlane must be beyond nearPlane");
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
}

void Camera::SetOrthographicSize(float halfHeight) {
    if (!(halfHeight > 0.0f) || !Finite(halfHeight))
        throw std::invalid_argument("halfHeight must be positive");
    _orthographicSize = halfHeight;
}

// The corner may be any finite value and the size has no upper limit, so a viewport may reach past
// the screen's area.
void Camera::SetRect(const Vec4& rect) {
    if (!Finite(rect.x) || !Finite(rect.y)) throw std::invalid_argument("rect must be finite");
    if (!(rect.z > 0.0f) || !Finite(rect.z)) throw std::invalid_argument("rect width must be positive");
    if (!(rect.w > 0.0f) || !Finite(rect.w)) throw std::invalid_argument("rect height must be positive");
    _rect = rect;
}

void Camera::SetScreenSize(std::int32_t width, std::int32_t height) {
    if (width <= 0) throw std::invalid_argument("width must be positive");
    if (height <= 0) throw std::invalid_argument("height must be positive");
    _screenWidth = width;
    _screenHeight = height;
}

Vec2 Camera::screenSize() const {
    if (_screenWidth > 0 && _screenHeight > 0)
        return Vec2(static_cast<float>(_screenWidth), static_cast<float>(_screenHeight));
    if (const Screen* s = scene().runtime().Service<Screen>())
        return Vec2(static_cast<float>(s->width()), static_cast<float>(s->height()));
    return Vec2(static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight));
}

// A camera with its own size ignores the service's area, which is measured in the pixels of a
// different screen.
Vec4 Camera::screenArea() const {
    const bool ownSize = _screenWidth > 0 && _screenHeight > 0;
    const Screen* s = ownSize ? nullptr : scene().runtime().Service<Screen>();
    if (s) return s->area().AsVec4();
    const Vec2 size = screenSize();
    return Vec4(0.0f, 0.0f, size.x, size.y);
}

// An area of (100, 0, 800, 600) with a rect of (0.5, 0, 0.5, 1) gives (500, 0, 400, 600). Each
// part of the rect that is not finite falls back to its full-area value, and a zero or negative
// size becomes `kMinExtent`.
Vec4 Camera::pixelRect() const {
    const Vec4 area = screenArea();
    const float x = Finite(_rect.x) ? _rect.x : 0.0f;
    const float y = Finite(_rect.y) ? _rect.y : 0.0f;
    const float w = Finite(_rect.z) ? _rect.z : 1.0f;
    const float h = Finite(_rect.w) ? _rect.w : 1.0f;
    return Vec4(area.x + x * area.z, area.y + y * area.w, std::max(w * area.z, kMinExtent),
                std::max(h * area.w, kMinExtent));
}

float Camera::aspect() const {
    const Vec4 px = pixelRect();
    return px.z / px.w;
}

// The orthographic flag travels as a float so that the struct has no padding, whose bytes could
// differ between equal snapshots.
Camera::ProjectionInputs Camera::CurrentInputs() const {
    const Transform& t = object().transform();
    return ProjectionInputs{pixelRect(),
                            t.rotation(),
                            t.position(),
                            _fieldOfView,
                            _nearClipPlane,
                            _farClipPlane,
                            _orthographic ? 1.0f : 0.0f,
                            _orthographicSize};
}

// Values that are not finite fall back to the same numbers the fields start with; finite ones are
// only clamped. The settings themselves stay as loaded.
void Camera::BuildProjection(const ProjectionInputs& in) const {
    CameraProjection& p = _projection;
    p.orthographic = _orthographic;
    const float fov = Finite(in.fieldOfView) ? std::clamp(in.fieldOfView, kMinFov, kMaxFov) : 60.0f;
    p.fovRadians = fov * kDegToRad;
    p.tanHalfFov = Tan(p.fovRadians * 0.5f);
    p.nearPlane = Finite(in.nearClipPlane) ? std::max(in.nearClipPlane, kMinNear) : 0.3f;
    const float far = Finite(in.farClipPlane) ? in.farClipPlane : 1000.0f;
    // Keeps the planes apart even when a scene has them reversed: near 10 and far 5 give a far
    // plane of about 10.01. Equal planes would mean a division by zero in the matrix.
    p.farPlane = std::max(far, p.nearPlane * 1.001f + kMinNear);
    p.halfHeight = Finite(in.orthographicSize) ? std::max(in.orthographicSize, kMinExtent) : 5.0f;
    p.pixels = in.pixels;
    p.aspect = p.pixels.z / p.pixels.w;
    p.position = in.position;
    // `CameraProjection` uses the conjugate as the inverse rotation, which holds only for a unit
    // quaternion.
    p.rotation = glm::normalize(in.rotation);
    p.ComputeMatrices();
}

const CameraProjection& Camera::projection() const {
    static_assert(sizeof(ProjectionInputs) == 16 * sizeof(float), "compared as plain floats");
    const ProjectionInputs in = CurrentInputs();
    // Compares the raw inputs, not the clamped results, so an out-of-range setting does not cause
    // a rebuild on each call.
    if (!_projectionBuilt || std::memcmp(&in, &_projectionInputs, sizeof in) != 0) {
        BuildProjection(in);
        _projectionInputs = in;
        _projectionBuilt = true;
    }
    return _projection;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return projection().WorldToScreenPoint(world);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return projection().ScreenToWorldPoint(screen);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    return projection().ScreenPointToRay(screen);
}

void Camera::Fields(FieldVisitor& v) {
    Field(v, "fieldOfView", _fieldOfView);
    Field(v, "nearClipPlane", _nearClipPlane);
    Field(v, "farClipPlane", _farClipPlane);
    Field(v, "orthographic", _orthographic);
    Field(v, "orthographicSize", _orthographicSize);
    Field(v, "depth", _depth);
    Field(v, "takesPointerInput", _takesPointerInput);
    // The mask passes through the visitor as a signed number, so all 32 layers appear as -1. It is
    // copied back afterwards because the visitor may have changed it.
    auto mask = static_cast<std::int32_t>(_cullingMask);
    Field(v, "cullingMask", mask);
    _cullingMask = static_cast<std::uint32_t>(mask);
    Field(v, "clearFlags", clearFlags);
    Field(v, "clearColor", clearColor);
    Field(v, "rect", _rect);
}

} // namespace eng
