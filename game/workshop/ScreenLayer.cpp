/*
 * Carries points and boxes from the cameras that see them to the plane of an overlay: world to
 * screen with the seeing camera, then screen to world with the overlay's camera at the overlay's
 * depth. The constructor settles the camera list, the overlay's camera and that depth, and the
 * queries reuse them. The free functions build a new layer for a single query.
 */
#include "game/workshop/ScreenLayer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>

namespace game {

ScreenLayer::ScreenLayer(const eng::Object& overlay)
    : _cameras(eng::CameraRegistry::AllByDepth(overlay.scene())) {
    _mine = For(overlay);
    if (_mine) _depth = _mine->WorldToScreenPoint(overlay.transform().position()).z;
}

eng::Camera* ScreenLayer::For(const eng::Object& o) const {
    for (eng::Camera* cam : _cameras)
        if (cam->Sees(o)) return cam;
    return nullptr;
}

// Needs _mine, which the caller has to check first. The z passed in is a distance from another
// camera, so _depth replaces it.
eng::Vec3 ScreenLayer::FromScreen(const eng::Vec3& screen) const {
    return _mine->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, _depth));
}

std::optional<eng::Vec3> ScreenLayer::PointOf(const eng::Object& o) const {
    if (!_mine) return std::nullopt;
    // No conversion on the shared camera: the point keeps its own z instead of taking _depth.
    if (_mine->Sees(o)) return o.transform().position();
    eng::Camera* cam = For(o);
    if (!cam) return std::nullopt;
    const eng::Vec3 s = cam->WorldToScreenPoint(o.transform().position());
    if (s.z <= 0) return std::nullopt;
    return FromScreen(s);
}

std::optional<LayerBox> ScreenLayer::BoxOf(const eng::Object& o) const {
    if (!_mine) return std::nullopt;
    return BoxOf(o.GetComponentsInChildren<eng::Renderer>());
}

std::optional<LayerBox> ScreenLayer::BoxOf(const std::vector<eng::Renderer*>& renderers) const {
    if (!_mine) return std::nullopt;
    // One box of world bounds for each camera that draws a part of them (nearly always one).
    std::vector<std::pair<eng::Camera*, eng::Aabb>> seen;
    for (const eng::Renderer* r : renderers) {
        if (!r->IsDrawn()) continue;
        eng::Camera* cam = For(r->object());
        if (!cam) continue;
        const eng::Aabb b = r->bounds();
        // Bounds are merged per camera before projecting, so each camera costs eight corners
        // however many renderers it sees.
        auto it = std::find_if(seen.begin(), seen.end(), [cam](const auto& s) { return s.first == cam; });
        if (it == seen.end())
            seen.emplace_back(cam, b);
        else
            it->second.Encapsulate(b);
    }
    std::optional<LayerBox> box;
    const eng::CameraProjection& layer = _mine->projection();
    for (const auto& [cam, b] : seen) {
        const eng::CameraProjection& view = cam->projection();
        // The low three bits of i pick max or min for x, y and z: i = 5 (binary 101) gives max.x,
        // min.y, max.z.
        for (int i = 0; i < 8; ++i) {
            const eng::Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                   (i & 4) ? b.max.z : b.min.z};
            const eng::Vec3 s = view.WorldToScreenPoint(corner);
            if (s.z <= 0) continue; // behind the camera: not on the screen
            const eng::Vec3 p = cam == _mine ? corner : layer.ScreenToWorldPoint(eng::Vec3(s.x, s.y, _depth));
            const eng::Vec2 at(p.x, p.y);
            // The first usable corner starts the box; starting from a default LayerBox would
            // stretch it to the origin.
            if (!box) box = LayerBox{at, at};
            box->min = glm::min(box->min, at);
            box->max = glm::max(box->max, at);
        }
    }
    return box;
}

std::optional<eng::Vec3> OnLayerOf(const eng::Object& overlay, const eng::Object& o) {
    return ScreenLayer(overlay).PointOf(o);
}

std::optional<LayerBox> BoxOnLayerOf(const eng::Object& overlay, const eng::Object& o) {
    return ScreenLayer(overlay).BoxOf(o);
}

} // namespace game
