#include "game/run/ClickSpeedScale.h"

#include "game/run/GameManager.h"
#include "game/run/Require.h"

#include <algorithm>

namespace game {

void ClickSpeedScale::OnPointerClick(const eng::PointerEventData&) {
    const GameConfig::InputCtrConfig& input = RequireConfig().inputCtrConfig;
    GameManager& manager = RequireInstance<GameManager>();
    const float lerp = std::clamp(input.clickLerp, 0.0f, 1.0f);
    manager.clickSpeed += (input.clickMaxSpeed - manager.clickSpeed) * lerp;
}

} // namespace game
