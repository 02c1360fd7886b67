#include "engine/camera/CameraRegistry.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
std::vector<Camera*> EnabledCameras(const Scene& scene) {
    std::vector<Camera*> cameras = scene.FindObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* c) { return !c->isActiveAndEnabled(); });
    return cameras;
}

// A depth that is not a number would break the ordering the sort relies on; such a camera
// draws at depth 0.
float SortDepth(const Camera* c) {
    return std::isfinite(c->depth()) ? c->depth() : 0.0f;
}
} // namespace

Camera* CameraRegistry::Main(const Scene& scene) {
    const std::vector<Camera*> cameras = EnabledCameras(scene);
    for (Camera* c : cameras)
        if (c->object().CompareTag(kMainCameraTag)) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

Camera* CameraRegistry::Main() {
    Runtime* rt = Runtime::Current();
    return rt ? Main(rt->scene()) : nullptr;
}

Camera* CameraRegistry::FindWithTag(const Scene& scene, std::string_view tag) {
    for (Object* o : scene.FindObjectsWithTag(tag)) {
        std::vector<Camera*> cameras;
        o->GetComponents(cameras);
        for (Camera* c : cameras)
            if (c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

std::vector<Camera*> CameraRegistry::AllByDepth(const Scene& scene) {
    std::vector<Camera*> cameras = EnabledCameras(scene);
    SortByDepth(cameras);
    return cameras;
}

void CameraRegistry::SortByDepth(std::vector<Camera*>& cameras) {
    // Insertion sort: stable, in place, and a scene has a handful of cameras.
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && SortDepth(cameras[j]) < SortDepth(cameras[j - 1]); --j)
            std::swap(cameras[j], cameras[j - 1]);
}

std::vector<Camera*> CameraRegistry::PointerCameras(const Scene& scene) {
    std::vector<Camera*> cameras = AllByDepth(scene);
    std::erase_if(cameras, [](const Camera* c) { return !c->takesPointerInput(); });
    // The camera drawn last is seen on top, so it is asked first.
    std::reverse(cameras.begin(), cameras.end());
    return cameras;
}

} // namespace eng
