/*
 * Carries positions from the camera that draws an object to the camera that draws an overlay, by
 * way of screen coordinates. A world point is projected with the object's camera, then unprojected
 * with the overlay's camera at the overlay's own depth. Both functions build the depth-sorted
 * camera list anew for each call and return nothing when no camera sees the overlay.
 */
#include "game/workshop/ScreenLayer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

/// The cameras of `overlay`'s scene in drawing order, and the first of them that sees `overlay`.
struct Cameras {
    std::vector<eng::Camera*> all;
    eng::Camera* overlays = nullptr;

    explicit Cameras(const eng::Object& overlay) : all(eng::CameraRegistry::AllByDepth(overlay.scene())) {
        for (eng::Camera* cam : all)
            if (cam->Sees(overlay)) {
                overlays = cam;
                break;
            }
    }
    /// The first camera that sees `o`.
    eng::Camera* For(const eng::Object& o) const {
        for (eng::Camera* cam : all)
            if (cam->Sees(o)) return cam;
        return nullptr;
    }
};

} // namespace

std::optional<eng::Vec3> OnLayerOf(const eng::Object& overlay, const eng::Object& o) {
    const Cameras cameras(overlay);
    eng::Camera* mine = cameras.overlays;
    if (!mine) return std::nullopt;
    // An object the overlay's camera already sees keeps its world position, including its own
    // depth.
    if (mine->Sees(o)) return o.transform().position();
    for (eng::Camera* cam : cameras.all) {
        if (!cam->Sees(o)) continue;
        const eng::Vec3 s = cam->WorldToScreenPoint(o.transform().position());
        // A camera that has the point behind it is passed over, and the next one that sees the
        // object is tried.
        if (s.z <= 0) continue;
        // The depth is the overlay's distance in its own camera's view, so the unprojected point
        // lands on the overlay's layer.
        const float depth = mine->WorldToScreenPoint(overlay.transform().position()).z;
        return mine->ScreenToWorldPoint(eng::Vec3(s.x, s.y, depth));
    }
    return std::nullopt;
}

std::optional<LayerBox> BoxOnLayerOf(const eng::Object& overlay, const eng::Object& o) {
    const Cameras cameras(overlay);
    eng::Camera* mine = cameras.overlays;
    if (!mine) return std::nullopt;
    const float depth = mine->WorldToScreenPoint(overlay.transform().position()).z;
    std::optional<LayerBox> box;
    for (const eng::Renderer* r : o.GetComponentsInChildren<eng::Renderer>()) {
        if (!r->IsDrawn()) continue;
        // The camera is chosen for each renderer, since children of one object may be seen by
        // different cameras. Unlike in OnLayerOf, no later camera is tried when a corner lies
        // behind this one.
        eng::Camera* cam = cameras.For(r->object());
        if (!cam) continue;
        const eng::Aabb b = r->bounds();
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the maximum or minimum on each axis: i = 5 takes max x,
            // min y and max z.
            const eng::Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                   (i & 4) ? b.max.z : b.min.z};
            const eng::Vec3 s = cam->WorldToScreenPoint(corner);
            if (s.z <= 0) continue; // behind the camera: not on the screen
            const eng::Vec3 p = cam == mine ? corner : mine->ScreenToWorldPoint(eng::Vec3(s.x, s.y, depth));
            const eng::Vec2 at(p.x, p.y);
            // The first usable corner starts the box; starting from a zero box would stretch it to
            // the origin.
            if (!box) box = LayerBox{at, at};
            box->min = glm::min(box->min, at);
            box->max = glm::max(box->max, at);
        }
    }
    return box;
}

} // namespace game
