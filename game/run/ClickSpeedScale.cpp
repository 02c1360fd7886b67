/*
 * Turns a tap into a speed bonus on the game manager, which the blade's earning timer also reads,
 * and then shows a ripple. The bonus does not depend on the ripple, which is skipped when its
 * object or the tween system is absent.
 */
#include "game/run/ClickSpeedScale.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/Require.h"
#include "game/run/GameManager.h"

#include <algorithm>

namespace game {

void ClickSpeedScale::OnPointerClick(const eng::PointerEventData& e) {
    const GameConfig::InputCtrConfig& input = RequireConfig().inputCtrConfig;
    GameManager& manager = RequireInstance<GameManager>();
    const float lerp = std::clamp(input.clickLerp, 0.0f, 1.0f);
    // With a maximum of 10 and a share of 0.2, taps from 0 give 2, then 3.6: each adds less and
    // none overshoots.
    manager.clickSpeed += (input.clickMaxSpeed - manager.clickSpeed) * lerp;
    ShowRipple(e.worldPosition);
}

void ClickSpeedScale::Start() {
    if (eng::Object* r = ripple.Get()) r->SetActive(false);
}

void ClickSpeedScale::ShowRipple(const eng::Vec3& at) {
    eng::Object* r = ripple.Get();
    eng::TweenSystem* tweens = FindTweens();
    if (!r || !tweens) return;
    // An earlier tap's tween would otherwise finish during this one and hide the ripple too soon.
    tweens->Kill(*r);
    r->transform().SetPosition(at);
    r->SetActive(true);
    // Real time, like the game's other short effects: a paused game still shows the touch.
    const eng::ObjectRef ref(r);
    tweens->Scale(*r, 1.0f, kRippleSeconds).From(0.2f).SetUpdate(true).OnComplete([ref] {
        if (eng::Object* o = ref.Get()) o->SetActive(false);
    });
}

void ClickSpeedScale::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "ripple", ripple);
}

} // namespace game
