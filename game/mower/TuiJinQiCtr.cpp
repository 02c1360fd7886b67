#include "game/mower/TuiJinQiCtr.h"

#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/mower/PartModelSwap.h"

namespace game {

void TuiJinQiCtr::OnEnable() {
    DataManager::Instance()->tuiJinQiLv.AddValueChangedWithTrigger(
        [this](std::int32_t lv) { OnTuiJinQiLvChanged(lv); }, this);
}

void TuiJinQiCtr::OnDisable() {
    if (DataManager* dm = DataManager::Instance()) dm->tuiJinQiLv.OnValueChanged.Remove(this);
}

void TuiJinQiCtr::OnTuiJinQiLvChanged(std::int32_t lv) {
    mower::SwapPartModel(transform(), RequireConfig().mowerConfig.tuiJinQi, lv);
    // The thruster swaps without an effect: the mower's own upgrade effect plays for it.
}

} // namespace game
