/*
 * Follows the blade level in the shared player data and rebuilds the blade model on each change.
 * OnEnable and OnDisable pair the subscription under the key `this`. The mount itself turns, not
 * the model, so the spin carries on through a swap.
 */
#include "game/mower/DaoPianCtr.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsBody.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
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
    const GameConfig::MowerConfig& config = RequireConfig().mowerConfig;
    // The blade measures the cut width in the world whatever the mount's own scale.
    eng::Object* copy = mower::SwapPartModel(transform(), config.daoPan, lv, [&] {
        // Column 0 is the width of the blade alone, without the reach that bracket arms add.
        return mower::PartModelPose{.worldScale = config.GetWeaponWidth(lv, 0)};
    });
    // Each copy gets its own earning timer, so a level change also starts a new wait. A model
    // without a physics body earns nothing.
    if (eng::PhysicsBody* body = copy ? eng::FindFirstBody(*copy) : nullptr)
        body->object().AddComponent<DaoPianEarn>();
    mower::ReplayEffect(effect);
}

} // namespace game
