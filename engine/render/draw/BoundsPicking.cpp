/*
 * Casts one ray per camera through the pixel and tests it against the world boxes of drawn
 * renderers, so a click inside a box but beside the mesh still hits. The first camera with any hit
 * ends the search, however near a later camera's objects are.
 */
#include "engine/render/draw/BoundsPicking.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Scene.h"
#include "engine/math/RayBox.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {
bool InViewport(const Camera& camera, const Vec2& screen) {
    const Vec4 r = camera.pixelRect();
    // Half-open on the far sides: a viewport 100 wide from x 0 holds 99.5 but not 100, so
    // viewports side by side never share a pixel.
    return screen.x >= r.x && screen.y >= r.y && screen.x < r.x + r.z && screen.y < r.y + r.w;
}
} // namespace

std::optional<BoundsHit> PickDrawnObject(const Scene& scene, const Vec2& screen) {
    const std::vector<Renderer*> renderers = scene.FindObjectsOfType<Renderer>();
    std::vector<Camera*> cameras = CameraRegistry::AllByDepth(scene);
    std::reverse(cameras.begin(), cameras.end());
    for (const Camera* camera : cameras) {
        if (!InViewport(*camera, screen)) continue;
        const Ray ray = camera->ScreenPointToRay(screen);
        std::optional<BoundsHit> nearest;
        for (Renderer* r : renderers) {
            if (!r->IsDrawn() || !camera->Sees(r->object())) continue;
            const std::optional<float> t = RayEntersBox(ray, r->bounds());
            // Strictly nearer, so of two equal distances the renderer listed first wins.
            if (t && (!nearest || *t < nearest->distance)) nearest = BoundsHit{ObjectRef(&r->object()), *t};
        }
        if (nearest) return nearest;
    }
    return std::nullopt;
}

} // namespace eng
