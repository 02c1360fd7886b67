#include "game/mower/TuiJinQiCtr.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/foundation/ExtentionFun.h"

namespace game {

void TuiJinQiCtr::OnEnable() {
    DataManager::Instance()->tuiJinQiLv.AddValueChangedWithTrigger(
        [this](std::int32_t lv) { OnTuiJinQiLvChanged(lv); }, this);
}

void TuiJinQiCtr::OnDisable() {
    if (DataManager* dm = DataManager::Instance()) dm->tuiJinQiLv.OnValueChanged.Remove(this);
}

void TuiJinQiCtr::OnTuiJinQiLvChanged(std::int32_t lv) {
    eng::Transform& mount = transform();
    ExtentionFun::ClearAllChild(mount);
    if (const eng::Object* tmpl = RequireConfig().mowerConfig.tuiJinQi.GetTemplate(lv)) {
        // Placed before it goes live, so nothing of it ever shows at the template's own pose.
        eng::Object& copy = scene().InstantiateDetached(*tmpl);
        copy.transform().SetParent(&mount, false);
        copy.transform().SetLocalPosition(eng::Vec3(0.0f));
        copy.transform().SetLocalRotation(eng::IdentityQuat());
        scene().GoLive(copy);
    }
    // The thruster swaps without an effect: the mower's own upgrade effect plays for it.
}

} // namespace game
