/*
 * Replaces the model under a mount in a fixed order: clear, look up, pose, then go live. The copy
 * is created detached so that its scale, parent and rotation are settled before the scene runs it.
 */
#include "game/mower/PartModelSwap.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/foundation/ExtentionFun.h"
#include "game/run/GameManager.h"

namespace game::mower {

eng::Object* SwapPartModel(eng::Transform& mount, const GameConfig::ListData& models, std::int32_t lv,
                           const std::function<PartModelPose()>& pose) {
    // Clearing comes before the lookup, so a level without a model leaves the mount empty.
    ExtentionFun::ClearAllChild(mount);
    const eng::Object* tmpl = models.GetTemplate(lv);
    if (!tmpl) return nullptr;
    const PartModelPose p = pose ? pose() : PartModelPose{};
    eng::Scene& scene = mount.object().scene();
    eng::Object& copy = scene.InstantiateDetached(*tmpl);
    if (p.worldScale) {
        // Scaled on its own and attached keeping its world scale.
        copy.transform().SetLocalScale(eng::Vec3(*p.worldScale));
        copy.transform().SetParent(&mount, true);
    } else {
        copy.transform().SetParent(&mount, false);
    }
    // Set after parenting, because attaching with the world placement kept would leave the copy
    // away from the mount's origin.
    copy.transform().SetLocalPosition(eng::Vec3(0.0f));
    copy.transform().SetLocalRotation(p.localRotation);
    scene.GoLive(copy);
    return &copy;
}

void ReplayEffect(const eng::ObjectRef& effect) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->needEffect) return;
    if (eng::Object* e = effect.Get()) {
        e->SetActive(false);
        e->SetActive(true);
    }
}

} // namespace game::mower
