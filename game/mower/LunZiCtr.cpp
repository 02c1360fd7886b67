/*
 * Keeps a wheel model in step with the tyre level and rolls it as the mower drives. The level
 * listener lives from OnEnable to OnDisable and replaces only the mount's child, while Update
 * turns the mount itself, so the rotation is not lost in a swap.
 */
#include "game/mower/LunZiCtr.h"

#include "engine/core/Time.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/mower/PartModelSwap.h"
#include "game/run/PlayerCtr.h"

namespace game {

void LunZiCtr::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "effect", effect);
}

void LunZiCtr::OnEnable() {
    DataManager::Instance()->lunTaiLv.AddValueChangedWithTrigger(
        [this](std::int32_t lv) { RefreshLunZi(lv); }, this);
}

void LunZiCtr::OnDisable() {
    if (DataManager* dm = DataManager::Instance()) dm->lunTaiLv.OnValueChanged.Remove(this);
}

void LunZiCtr::Update() {
    const PlayerCtr* player = PlayerCtr::Instance();
    if (!player) return;
    // Scales with the player's speed, so a standing mower has still wheels: a LunZiSpeed of 90 at
    // speed 2 turns 3.6 degrees in 0.02 seconds.
    transform().Rotate(eng::Vec3(1.0f, 0.0f, 0.0f),
                       RequireConfig().mowerConfig.LunZiSpeed * time().deltaTime * player->speed);
}

void LunZiCtr::RefreshLunZi(std::int32_t lv) {
    eng::Transform& mount = transform();
    mower::SwapPartModel(mount, RequireConfig().mowerConfig.lunZi, lv, [&] {
        // A wheel on the right side is the left one turned round.
        return mower::PartModelPose{.localRotation = mount.localPosition().x > 0.0f
                                                         ? eng::QuatFromEuler(eng::Vec3(0.0f, 180.0f, 0.0f))
                                                         : eng::IdentityQuat()};
    });
    mower::ReplayEffect(effect);
}

} // namespace game
