// A camera: a behaviour whose pose is its object's world transform. It looks along the object's
// +z with y up, projects in perspective or orthographically onto a viewport of the screen's area
// (the whole screen, or the column a wide screen shows the scene in), and converts between world
// points and screen pixels (x right, y up from the screen's bottom-left corner).
#pragma once

#include "engine/camera/CameraProjection.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

/// What a camera clears before it draws. Plain data for the renderer.
enum class CameraClearFlags : std::int32_t { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

inline const std::vector<std::string_view>& EnumNames(CameraClearFlags) {
    static const std::vector<std::string_view> names{"Skybox", "SolidColor", "Depth", "Nothing"};
    return names;
}

class Camera : public Behaviour {
public:
    // ---- Projection ----
    /// Vertical field of view in degrees, in (0, 180).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Distances of the near and far planes along the view direction; 0 < near < far.
    float nearClipPlane() const { return _nearClipPlane; }
    float farClipPlane() const { return _farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    /// Half the height of the orthographic view in world units; positive.
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight);

    // ---- Drawing order and input ----
    /// Cameras with a higher depth draw later, on top of those with a lower one.
    float depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// Whether pointer input picks through this camera.
    /// The layers this camera draws and picks: bit n stands for layer n.
    std::uint32_t cullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    bool Sees(const Object& o) const { return SeesLayer(o.layer()); }
    bool SeesLayer(std::uint32_t layer) const { return layer < 32 && ((_cullingMask >> layer) & 1u); }

    bool takesPointerInput() const { return _takesPointerInput; }
    void SetTakesPointerInput(bool takes) { _takesPointerInput = takes; }

    // ---- Clearing (plain data for the renderer) ----
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color clearColor{0.19f, 0.3f, 0.47f, 1.0f};

    // ---- Viewport and screen ----
    /// Viewport in normalised units of the screen's area: (x, y) of the bottom-left corner, then
    /// width, height.
    const Vec4& rect() const { return _rect; }
    /// Sets the viewport; width and height must be positive.
    void SetRect(const Vec4& rect);
    /// Gives this camera a screen size of its own in pixels (both positive), overriding the
    /// runtime's `Screen` service.
    void SetScreenSize(std::int32_t width, std::int32_t height);
    /// Returns to the runtime's `Screen` service (or the default size when there is none).
    void ClearScreenSize() { _screenWidth = _screenHeight = 0; }
    /// The screen size in pixels this camera projects onto.
    Vec2 screenSize() const;
    /// The pixels of the screen the scene is shown in, (x, y, width, height): the `Screen`
    /// service's area, or the whole screen of a camera with a size of its own.
    Vec4 screenArea() const;
    /// The viewport in screen pixels: `rect` within the screen's area, (x, y, width, height).
    Vec4 pixelRect() const;
    /// Width over height of the viewport in pixels.
    float aspect() const;

    // ---- Matrices (OpenGL clip conventions: view space looks down -z, clip depth -1..1) ----
    /// World to view space. The object's +z becomes view -z, which mirrors the frame, so
    /// triangles wound clockwise in the world are front-facing in clip space.
    Mat4 worldToCameraMatrix() const { return projection().worldToCamera; }
    Mat4 projectionMatrix() const { return projection().projection; }
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    /// The projection and pose as they are now, with the values made safe to compute with. Built
    /// again only when a projection value, the viewport in pixels or the world pose changed since
    /// the last call; valid until the next call or the camera's destruction.
    const CameraProjection& projection() const;

    // ---- Conversions ----
    /// Pixel position of a world point: x right, y up from the screen's bottom-left corner, z the
    /// distance in front of the camera along its view direction (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at pixel (screen.x, screen.y) and `screen.z` units along the view direction
    /// (a negative z lies behind the camera).
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the near plane through a pixel; its direction is normalised.
    Ray ScreenPointToRay(const Vec2& screen) const;

    void Fields(FieldVisitor& v) override;

private:
    /// Everything `projection` is made from, as plain floats compared bit for bit (a value that
    /// is not a number still matches itself).
    struct ProjectionInputs {
        Vec4 pixels;
        Quat rotation;
        Vec3 position;
        float fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize;
    };
    ProjectionInputs CurrentInputs() const;
    void BuildProjection(const ProjectionInputs& in) const;

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _depth = 0.0f;
    bool _takesPointerInput = true;
    std::uint32_t _cullingMask = 0xFFFFFFFFu;
    Vec4 _rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::int32_t _screenWidth = 0; ///< 0: use the runtime's screen
    std::int32_t _screenHeight = 0;
    mutable bool _projectionBuilt = false;
    mutable ProjectionInputs _projectionInputs{};
    mutable CameraProjection _projection;
};

} // namespace eng
