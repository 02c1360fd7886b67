#include "game/workshop/ScreenLayer.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

std::optional<eng::Vec3> OnLayerOf(const eng::Object& overlay, const eng::Object& o) {
    const auto cameras = eng::CameraRegistry::AllByDepth(overlay.scene());
    eng::Camera* mine = nullptr;
    for (eng::Camera* cam : cameras)
        if (cam->Sees(overlay)) {
            mine = cam;
            break;
        }
    if (!mine) return std::nullopt;
    if (mine->Sees(o)) return o.transform().position();
    for (eng::Camera* cam : cameras) {
        if (!cam->Sees(o)) continue;
        const eng::Vec3 s = cam->WorldToScreenPoint(o.transform().position());
        if (s.z <= 0) continue;
        const float depth = mine->WorldToScreenPoint(overlay.transform().position()).z;
        return mine->ScreenToWorldPoint(eng::Vec3(s.x, s.y, depth));
    }
    return std::nullopt;
}

} // namespace game
