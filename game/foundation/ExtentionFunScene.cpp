// The scene helpers of ExtentionFun: resetting a transform, clearing children and measuring an
// object by its renderers.
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/foundation/ExtentionFun.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace game {

void ExtentionFun::Reset(eng::Transform& trans) {
    trans.SetLocalPose(eng::Vec3(0.0f), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f), eng::Vec3(1.0f));
}

void ExtentionFun::ClearAllChild(eng::Transform& trans) {
    // List first: destruction is deferred, but a behaviour woken on the way could still add or
    // move children while we walk.
    std::vector<eng::ObjectRef> children;
    children.reserve(trans.childCount());
    for (eng::Transform* child : trans.children())
        children.emplace_back(&child->object());
    for (const eng::ObjectRef& child : children)
        if (eng::Object* o = child.Get()) o->scene().Destroy(*o);
}

eng::Vec3 ExtentionFun::GetScaleFromRender(const eng::Object* go, float& y) {
    y = -std::numeric_limits<float>::infinity();
    if (!go) return eng::Vec3(1.0f);
    std::vector<eng::Renderer*> renderers;
    for (eng::SkinnedMeshRenderer* r : go->GetComponentsInChildren<eng::SkinnedMeshRenderer>())
        renderers.push_back(r);
    if (renderers.empty())
        for (eng::MeshRenderer* r : go->GetComponentsInChildren<eng::MeshRenderer>())
            renderers.push_back(r);
    if (renderers.empty()) return eng::Vec3(1.0f);
    float s = 1.0f;
    for (const eng::Renderer* r : renderers) {
        const eng::Aabb box = r->bounds();
        s = std::max(s, std::max(box.max.x - box.min.x, box.max.z - box.min.z));
        y = std::max(y, box.max.y);
    }
    return eng::Vec3(s);
}

} // namespace game
