/*
 * Turns the camera's settings and its object's pose into matrices, pixel positions and rays. The
 * matrices and point conversions start from `SafeParams`, which gathers the viewport, the pose and
 * repaired projection values, so they all work from the same numbers. The checking setters throw
 * before they change anything, while values arriving through `Fields` skip those checks and are
 * repaired at each use. The viewport is built on the camera's own screen size, else the `Screen`
 * service, else a default size.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/Screen.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {
// Limits that keep the matrices invertible when a scene file carries values the setters would
// have refused; the setters themselves reject such values outright.
constexpr float kMinFov = 1e-3f;
// The tangent of half the angle grows without bound as the angle nears 180 degrees.
constexpr float kMaxFov = 179.9f;
constexpr float kMinNear = 1e-5f;
// Floor for the orthographic half height and the viewport's sides, all of which are divided by.
constexpr float kMinExtent = 1e-6f;
// Points this close to the camera plane are projected as if just in front of (or behind) it, so a
// point at the camera gives huge but finite pixels instead of a division by zero.
constexpr float kMinDepth = 1e-7f;

bool Finite(float v) {
    return std::isfinite(v);
}

float SafeDepth(float z) {
    if (std::fabs(z) >= kMinDepth) return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}
} // namespace

// One call's snapshot of everything the projection needs. `tanHalfFov` is half the height of the
// perspective view at depth 1, so multiplying it by a depth gives the half height there.
struct Camera::Params {
    bool orthographic;
    float tanHalfFov;
    float fovRadians;
    float nearPlane;
    float farPlane;
    float halfHeight;
    Vec4 pixels; ///< viewport in pixels
    float aspect;
    Vec3 position;
    Quat rotation;
};

void Camera::SetFieldOfView(float degrees) {
    // The negated range also refuses NaN, for which every comparison is false; the other setters
    // use the same form.
    if (!(degrees > 0.0f && degrees < 180.0f)) throw std::invalid_argument("degrees must be in (0, 180)");
    _fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!(nearPlane > 0.0f) || !Finite(nearPlane)) throw std::invalid_argument("nearPlane must be positive");
    if (!(farPlane > nearPlane) || !Finite(farPlane))
        throw std::invalid_argument("farPlane must be beyond nearPlane");
    // Stored only after both checks, so a refused pair leaves the old planes untouched.
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
}

void Camera::SetOrthographicSize(float halfHeight) {
    if (!(halfHeight > 0.0f) || !Finite(halfHeight))
        throw std::invalid_argument("halfHeight must be positive");
    _orthographicSize = halfHeight;
}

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
    // A size of the camera's own counts only when both sides are positive; `ClearScreenSize`
    // zeroes them to fall through to the service.
    if (_screenWidth > 0 && _screenHeight > 0)
        return Vec2(static_cast<float>(_screenWidth), static_cast<float>(_screenHeight));
    if (const Screen* s = scene().runtime().Service<Screen>())
        return Vec2(static_cast<float>(s->width()), static_cast<float>(s->height()));
    return Vec2(static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight));
}

Vec4 Camera::screenArea() const {
    const bool ownSize = _screenWidth > 0 && _screenHeight > 0;
    // The service is skipped for a camera with its own size, whose area then starts at (0, 0).
    const Screen* s = ownSize ? nullptr : scene().runtime().Service<Screen>();
    if (s) return s->area().AsVec4();
    const Vec2 size = screenSize();
    return Vec4(0.0f, 0.0f, size.x, size.y);
}

// Scales the normalised rect into the screen's area. An area of (100, 0, 800, 600) and a rect of
// (0.5, 0, 0.5, 1) give (500, 0, 400, 600).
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

// Values that are not finite become the defaults, and finite ones are moved into range. The stored
// fields stay as they are, so a bad value remains visible to whoever reads or saves it.
Camera::Params Camera::SafeParams() const {
    Params p{};
    p.orthographic = _orthographic;
    const float fov = Finite(_fieldOfView) ? std::clamp(_fieldOfView, kMinFov, kMaxFov) : 60.0f;
    p.fovRadians = fov * kDegToRad;
    p.tanHalfFov = std::tan(p.fovRadians * 0.5f);
    p.nearPlane = Finite(_nearClipPlane) ? std::max(_nearClipPlane, kMinNear) : 0.3f;
    const float far = Finite(_farClipPlane) ? _farClipPlane : 1000.0f;
    // Keeps the far plane beyond the near one, since equal planes would divide by zero in the
    // projection. A near of 0.3 with a far of 0.1 gives a far of about 0.30031.
    p.farPlane = std::max(far, p.nearPlane * 1.001f + kMinNear);
    p.halfHeight = Finite(_orthographicSize) ? std::max(_orthographicSize, kMinExtent) : 5.0f;
    p.pixels = pixelRect();
    p.aspect = p.pixels.z / p.pixels.w;
    const Transform& t = object().transform();
    p.position = t.position();
    // Unit length is required: `WorldToScreenPoint` uses the conjugate as the inverse rotation.
    p.rotation = glm::normalize(t.rotation());
    return p;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Params p = SafeParams();
    // Camera space has +z forward; GL view space looks down -z, hence the mirror on z.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation);
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    const Params p = SafeParams();
    if (p.orthographic) {
        const float h = p.halfHeight;
        // The height is the fixed side; a wider viewport shows more of the world sideways.
        const float w = h * p.aspect;
        return glm::orthoRH_NO(-w, w, -h, h, p.nearPlane, p.farPlane);
    }
    return glm::perspectiveRH_NO(p.fovRadians, p.aspect, p.nearPlane, p.farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Params p = SafeParams();
    // Into the camera's own frame, where z is the depth along the view direction. Nothing is
    // clipped here, so points outside the viewport or the clip planes still get a position.
    const Vec3 local = glm::conjugate(p.rotation) * (world - p.position);
    Vec2 ndc;
    if (p.orthographic) {
        ndc = Vec2(local.x / (p.halfHeight * p.aspect), local.y / p.halfHeight);
    } else {
        // Same as dividing clip coordinates by w: points behind the camera come out mirrored.
        const float z = SafeDepth(local.z);
        ndc = Vec2(local.x / (z * p.tanHalfFov * p.aspect), local.y / (z * p.tanHalfFov));
    }
    // From -1..1 to pixels. With a 90 degree view on an 800 by 600 viewport at (0, 0), the local
    // point (0, 2, 4) has an ndc of (0, 0.5) and lands on pixel (400, 450).
    const Vec2 pixel(p.pixels.x + (ndc.x * 0.5f + 0.5f) * p.pixels.z,
                     p.pixels.y + (ndc.y * 0.5f + 0.5f) * p.pixels.w);
    // The true depth, not the one `SafeDepth` adjusted, so the sign still tells front from back.
    return Vec3(pixel, local.z);
}

// The reverse of the projection in `WorldToScreenPoint`: pixel (400, 450) at depth 4 in the
// example there gives (0, 2, 4) again. In perspective, depth 0 puts every pixel at the camera
// itself.
Vec3 Camera::ScreenToLocal(const Params& p, const Vec2& screen, float depth) const {
    const Vec2 ndc((screen.x - p.pixels.x) / p.pixels.z * 2.0f - 1.0f,
                   (screen.y - p.pixels.y) / p.pixels.w * 2.0f - 1.0f);
    if (p.orthographic) return Vec3(ndc.x * p.halfHeight * p.aspect, ndc.y * p.halfHeight, depth);
    return Vec3(ndc.x * p.tanHalfFov * p.aspect * depth, ndc.y * p.tanHalfFov * depth, depth);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Params p = SafeParams();
    return p.position + p.rotation * ScreenToLocal(p, Vec2(screen), screen.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Params p = SafeParams();
    Ray ray;
    const Vec3 nearLocal = ScreenToLocal(p, screen, p.nearPlane);
    ray.origin = p.position + p.rotation * nearLocal;
    // Perspective rays fan out from the camera at the local origin, so the near-plane point is
    // also the direction. Orthographic rays are parallel, and only their origins differ.
    const Vec3 localDir = p.orthographic ? Vec3(0.0f, 0.0f, 1.0f) : glm::normalize(nearLocal);
    ray.direction = glm::normalize(p.rotation * localDir);
    return ray;
}

void Camera::Fields(FieldVisitor& v) {
    Field(v, "fieldOfView", _fieldOfView);
    Field(v, "nearClipPlane", _nearClipPlane);
    Field(v, "farClipPlane", _farClipPlane);
    Field(v, "orthographic", _orthographic);
    Field(v, "orthographicSize", _orthographicSize);
    Field(v, "depth", _depth);
    Field(v, "takesPointerInput", _takesPointerInput);
    // The mask is visited as a signed integer and copied back afterwards, in case the visitor
    // changed it. The casts keep all 32 bits: a mask with every layer set passes as -1.
    auto mask = static_cast<std::int32_t>(_cullingMask);
    Field(v, "cullingMask", mask);
    _cullingMask = static_cast<std::uint32_t>(mask);
    Field(v, "clearFlags", clearFlags);
    Field(v, "clearColor", clearColor);
    Field(v, "rect", _rect);
}

} // namespace eng
