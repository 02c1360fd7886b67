// Where a camera draws on a framebuffer and what it sees: its viewport in pixels, the screen's
// area, its projection. Plain maths over the engine's camera and screen.
#pragma once

#include "engine/camera/ScreenArea.h"
#include "engine/math/Math.h"

namespace eng {

class Camera;
class Scene;

/// Pixels (x, y, width, height) of a screen `screen` pixels in size as a rectangle of a
/// `width` × `height` framebuffer, which stands for the whole screen, clamped to it.
PixelRect OnFramebuffer(const Vec4& pixels, Vec2 screen, int width, int height);
/// The part of the framebuffer the scene is shown in: the runtime's Screen area, else all of it.
PixelRect SceneArea(const Scene& scene, int width, int height);
/// `cam`'s projection (OpenGL clip space) for a viewport of proportions `aspect`, its planes and
/// field of view kept within what the maths can take.
Mat4 ProjectionFor(const Camera& cam, float aspect);

} // namespace eng
