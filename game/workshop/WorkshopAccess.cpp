/*
 * Looks up shared services at the moment of each call and keeps no pointer between calls, so a
 * replaced runtime is picked up by the next call. The two accessors return references and throw
 * instead of returning null, which spares their callers a check.
 */
#include "game/workshop/WorkshopAccess.h"

#include "engine/core/Runtime.h"

#include <stdexcept>

namespace game::workshop {

eng::TweenSystem& Tweens() {
    eng::Runtime* runtime = eng::Runtime::Current();
    // A missing runtime and a runtime without the service end in the same exception.
    eng::TweenSystem* tweens = runtime ? runtime->Service<eng::TweenSystem>() : nullptr;
    if (!tweens) throw std::runtime_error("TweenSystem: the runtime has no tween system");
    return *tweens;
}

GameConfig& Config() {
    GameConfig* config = GameConfig::Instance();
    if (!config) throw std::runtime_error("GameConfig: the configuration could not be loaded");
    return *config;
}

void EaseByCurveOrOutBack(eng::TweenHandle& tween, const eng::AnimationCurve& curve) {
    if (curve.Empty())
        tween.SetEase(eng::Ease::OutBack);
    else
        tween.SetEase(curve);
}

eng::Object* FlatArtTemplate(PartType partType, std::int32_t lv) {
    // This goes through Config, so a missing configuration throws here too; only an unknown part
    // type gives nullptr.
    const GameConfig::InputItemData* item = Config().inputCtrConfig.GetItem(partType);
    return item ? item->_data.GetTemplate(lv) : nullptr;
}

} // namespace game::workshop
