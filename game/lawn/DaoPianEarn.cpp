#include "game/lawn/DaoPianEarn.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/TriggerVolume.h"
#include "game/data/LawnRules.h"
#include "game/data/Require.h"
#include "game/feedback/Feedback.h"
#include "game/run/GameManager.h"

#include <stdexcept>
#include <string>

namespace game {

void DaoPianEarn::OnTriggerEnter(eng::TriggerVolume& other) {
    if (!other.object().CompareTag(GrassTag)) return;
    isInGrass = true;
    Feedback::Send(Cue::InGrass);
}

void DaoPianEarn::Start() {
    // A random first wait keeps blades that appear together from all paying in the same frame.
    timer = scene().runtime().random().Range(0.0f, 2.0f);
}

void DaoPianEarn::Update() {
    if (timer <= 0.0f) {
        timer += RequireConfig().earnConfig.tick;
        if (isInGrass) GetOnceEarn();
        isInGrass = false;
        return;
    }
    const GameManager& manager = RequireInstance<GameManager>();
    const float clickMaxSpeed = RequireConfig().inputCtrConfig.clickMaxSpeed;
    // Without a positive ceiling there is no tap share; dividing by it would stop or race the timer.
    const float tapShare = clickMaxSpeed > 0.0f ? manager.clickSpeed / clickMaxSpeed : 0.0f;
    timer -= time().deltaTime * manager.tempSpeedScale * (tapShare * 0.5f + 1.0f);
}

void DaoPianEarn::GetOnceEarn() {
    const std::int32_t lv = Progress().daoPianLv.value();
    const std::vector<std::int32_t>& earnings = RequireConfig().earnConfig.data;
    if (lv < 0 || static_cast<size_t>(lv) >= earnings.size())
        throw std::out_of_range("daoPianLv: no earnings configured for blade level " + std::to_string(lv));
    // The lawn's permanent multiplier (1 on the first lawn) applies to every payment.
    const std::int32_t n = Multiplied(earnings[static_cast<size_t>(lv)], Progress().EarnMultiplier());
    RequireInstance<GameManager>().SetFlyCount(transform(), n);
    // The money and the goal's count of earnings are saved together.
    SaveCtr::Step step;
    Progress().TokenSav.GetSav(TokenType::Money).Add(n, true);
    Progress().goals.Count({GoalKind::Earn, PartType::None, n});
    Feedback::Send(Cue::Earn, n);
}

} // namespace game
