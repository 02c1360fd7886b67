/*
 * Drives the press animation from two flags, pressed and hovering, which the pointer events keep.
 * A press or re-entry shrinks the object, leaving restores it, and a release over it bounces.
 * Sizes are multiples of the rest scale taken in Awake, not of the current scale, so interrupted
 * animations do not add up to a drift.
 */
#include "game/workshop/ButtonAction.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/Require.h"

namespace game {

namespace {
constexpr float kPressScale = 0.95f;
constexpr float kPressDur = 0.1f;
constexpr float kBounceScale = 1.1f;
constexpr float kBounceDur = 0.016f;
constexpr float kSettleDur = 0.1f;
constexpr float kShakeDur = 0.3f;
const eng::Vec3 kShakeStrength{10.0f, 0.0f, 0.0f};
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
} // namespace

void ButtonAction::Awake() {
    myScale = transform().localScale();
    _button = eng::Ref<eng::Button>(object().GetComponent<eng::Button>());
}

void ButtonAction::Start() {
    isDown = false;
    isEnter = false;
}

bool ButtonAction::Interactable() const {
    const eng::Button* b = _button.Get();
    // An object without a button component counts as enabled.
    return !b || b->interactable();
}

void ButtonAction::ScaleTo(const eng::Vec3& to, float seconds) {
    // Only size tweens run here while feedback is on (the shake switches it off), and two of
    // them at once would fight over the scale.
    eng::TweenSystem& tw = RequireTweens();
    tw.Kill(object());
    if (seconds <= 0.0f)
        transform().SetLocalScale(to);
    else
        tw.Scale(object(), to, seconds);
}

void ButtonAction::Shake() {
    if (!isActive) return;
    // Blocks the pointer handlers and further shakes until the completion callback below sets it
    // again.
    isActive = false;
    eng::TweenSystem& tw = RequireTweens();
    tw.Kill(object());
    // The killed tween may have stopped partway, and the shake moves only the position, so the
    // size is restored by hand.
    transform().SetLocalScale(myScale);
    const eng::Ref<ButtonAction> self(this);
    tw.ShakePosition(object(), kShakeDur, kShakeStrength, kShakeVibrato, kShakeRandomness, false, true)
        .OnComplete([self] {
            // The object can be destroyed during the shake, hence the check through a reference.
            if (ButtonAction* a = self.Get()) a->isActive = true;
        });
}

void ButtonAction::OnPointerDown(const eng::PointerEventData&) {
    if (!isActive) return;
    isDown = true;
    if (!isEnter) return;
    if (Interactable())
        ScaleTo(myScale * kPressScale, kPressDur);
    else
        Shake();
}

void ButtonAction::OnPointerUp(const eng::PointerEventData&) {
    if (!isActive || !isDown) return;
    // Cleared before the hover test, so a release outside the button also ends the press.
    isDown = false;
    if (!isEnter || !Interactable()) return;
    eng::TweenSystem& tw = RequireTweens();
    tw.Kill(object());
    // From a rest scale of 1 this goes to 1.1 in 0.016 s, then back to 1 in 0.1 s.
    tw.CreateSequence()
        .Append(tw.Scale(object(), myScale * kBounceScale, kBounceDur))
        .Append(tw.Scale(object(), myScale, kSettleDur));
}

void ButtonAction::OnPointerEnter(const eng::PointerEventData&) {
    if (!isActive) return;
    isEnter = true;
    if (isDown && Interactable()) ScaleTo(myScale * kPressScale, kPressDur);
}

void ButtonAction::OnPointerExit(const eng::PointerEventData&) {
    if (!isActive || !isEnter) return;
    isEnter = false;
    // Zero seconds sets the size at once; `isDown` stays set, so sliding back on shrinks it again.
    if (isDown && Interactable()) ScaleTo(myScale, 0.0f);
}

} // namespace game
