/*
 * Shows a stored balance as text. Awake finds the label and the container, Start subscribes to the
 * store, and from then on OnValueChanged rewrites the text and compares the new value with the
 * last one to choose the pulse.
 */
#include "game/workshop/AssetNum.h"

#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/foundation/ExtentionFun.h"
#include "game/foundation/ShortAmount.h"

namespace game {

void AssetNum::Awake() {
    // Inactive ones included: while an object is being switched on it wakes before its children
    // count as active, and the label is one of them.
    _text = eng::Ref<eng::TextLabel>(object().GetComponentInChildren<eng::TextLabel>(true));
    const eng::Transform& t = transform();
    _container = t.childCount() > 0 ? eng::ObjectRef(&t.GetChild(0).object()) : eng::ObjectRef();
}

void AssetNum::Start() {
    const std::shared_ptr<DataManager>& store = DataManager::Shared();
    _store = store;
    store->TokenSav.GetSav(tokenType).AddValueChangedWithTrigger(
        [this](std::int32_t value) { OnValueChanged(value); }, this);
}

// The handler is looked up by `tokenType` again, so that field must not change after Start.
AssetNum::~AssetNum() {
    if (std::shared_ptr<DataManager> store = _store.lock())
        store->TokenSav.GetSav(tokenType).OnValueChanged.RemoveAll(this);
}

std::string AssetNum::TextOf(std::int32_t value) const {
    if (isPlayerInfo) return ExtentionFun::FormatEx("${0}", value);
    // Rounded down so the counter does not promise more money than is held; the buy button rounds
    // its price up.
    return ShortAmount(value, Rounding::Down);
}

void AssetNum::OnValueChanged(std::int32_t value) {
    if (_text) _text->SetText(TextOf(value));
    const float f = static_cast<float>(value);
    if (playAnim && _isNotFirst) {
        if (f == lastValue) return;
        if (eng::Object* container = _container.Get()) {
            const GameConfig& config = RequireConfig();
            eng::TweenSystem& tw = RequireTweens();
            // A change can arrive mid-pulse: going back to scale 1 first keeps successive pulses
            // from building on each other.
            tw.Rewind(*container);
            container->transform().SetLocalScale(eng::Vec3(1.0f));
            // With `config.scale` at 0.2, going from 100 to 150 aims at 1.2 and going from 150 to
            // 100 at 0.8.
            const float to = f > lastValue ? 1.0f + config.scale : 1.0f - config.scale;
            tw.Scale(*container, to, config.dur).SetEase(config.animationCurve);
        }
    }
    // Recorded even with `playAnim` off, so switching it on later compares against the value last
    // shown.
    _isNotFirst = true;
    lastValue = f;
}

void AssetNum::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "tokenType", tokenType);
    eng::Field(v, "playAnim", playAnim);
    eng::Field(v, "isPlayerInfo", isPlayerInfo);
}

} // namespace game
