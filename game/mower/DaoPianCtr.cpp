#include "game/mower/DaoPianCtr.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsBody.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/foundation/ExtentionFun.h"
#include "game/lawn/DaoPianEarn.h"
#include "game/mower/PartModelSwap.h"

namespace game {

float DaoPianCtr::speed() const {
    return RequireConfig().mowerConfig.daoPanSpeed;
}

void DaoPianCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "effect", effect);
}

void DaoPianCtr::OnEnable() {
    DataManager::Instance()->daoPianLv.AddValueChangedWithTrigger([this](std::int32_t lv) { Refresh(lv); },
                                                                  this);
}

void DaoPianCtr::OnDisable() {
    if (DataManager* dm = DataManager::Instance()) dm->daoPianLv.OnValueChanged.Remove(this);
}

void DaoPianCtr::Update() {
    transform().Rotate(eng::Vec3(0.0f, 1.0f, 0.0f), speed() * time().deltaTime);
}

void DaoPianCtr::Refresh(std::int32_t lv) {
    eng::Transform& mount = transform();
    ExtentionFun::ClearAllChild(mount);
    GameConfig::MowerConfig& config = RequireConfig().mowerConfig;
    if (const eng::Object* tmpl = config.daoPan.GetTemplate(lv)) {
        const float w = config.GetWeaponWidth(lv, 0);
        // Scaled on its own and attached keeping its world scale: the blade measures the cut
        // width in the world whatever the mount's own scale. It is placed before it goes live, so
        // its volume never sweeps the lawn on the way from the origin to the mount.
        eng::Object& copy = scene().InstantiateDetached(*tmpl);
        copy.transform().SetLocalScale(eng::Vec3(w));
        copy.transform().SetParent(&mount, true);
        copy.transform().SetLocalPosition(eng::Vec3(0.0f));
        copy.transform().SetLocalRotation(eng::IdentityQuat());
        scene().GoLive(copy);
        if (eng::PhysicsBody* body = eng::FindFirstBody(copy)) body->object().AddComponent<DaoPianEarn>();
    }
    mower::ReplayEffect(effect);
}

} // namespace game
