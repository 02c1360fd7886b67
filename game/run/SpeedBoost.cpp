/*
 * Runs a boost as a chain of delayed calls. A level change on one of three part types calls Start,
 * which applies the effects and schedules End; End reverts the speed and vignette, then schedules
 * the workshop's return. The speed factor is written through a reference into the owner, and each
 * delayed step first checks that the owner still exists.
 */
#include "game/run/SpeedBoost.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/Require.h"
#include "game/feedback/Feedback.h"
#include "game/run/PlayerCtr.h"

namespace game {

namespace {

constexpr PartType kDriveParts[] = {PartType::LunTai, PartType::TuiJinQi, PartType::YinQing};

void SetActive(const eng::ObjectRef& ref, bool active) {
    if (eng::Object* o = ref.Get()) o->SetActive(active);
}

void SetVignette(const eng::AssetRef<eng::PostProcessProfile>& profile, float intensity) {
    if (!profile) return;
    if (eng::Vignette* vignette = profile->vignette()) vignette->intensity = intensity;
}

} // namespace

// The callbacks capture `this` but test only the owner, so this object must live as long as the
// owner does.
SpeedBoost::SpeedBoost(eng::Behaviour& owner, Parts parts) : _owner(owner), _parts(parts) {}

void SpeedBoost::Init() {
    DataManager& data = Progress();
    for (PartType t : kDriveParts)
        // Never removed while the owner lives: the ref keeps a destroyed owner from being called.
        data.GetPartLvSav(t)->OnValueChangedTrigger.Add(
            [owner = eng::Ref<eng::Behaviour>(&_owner), this] {
                if (owner) Start();
            },
            &_owner);
    SetActive(_parts.cmTempSpeed, false);
    SetVignette(_parts.volumeProfile, 0.0f);
}

void SpeedBoost::Leave() {
    DataManager& data = Progress();
    // The owner's address is the key given to Add in Init; another key would leave those handlers
    // subscribed.
    for (PartType t : kDriveParts)
        data.GetPartLvSav(t)->OnValueChangedTrigger.RemoveAll(static_cast<const void*>(&_owner));
}

void SpeedBoost::Start() {
    // Fetched before anything is switched, so a missing configuration throws while the workshop is
    // still showing.
    GameConfig& config = RequireConfig();
    SetActive(_parts.cmTempSpeed, true);
    Feedback::Send(Cue::Boost);
    SetActive(_parts.inputPanel, false);
    SetActive(_parts.buyBtn, false);
    SetVignette(_parts.volumeProfile, config.partEffectConfig.vignetteIntensity);
    // Written before RefreshSpeed, which is called to bring the mower in line with the new factor.
    _parts.tempSpeedScale = config.partEffectConfig.tempSpeedScale;
    RequireInstance<PlayerCtr>().RefreshSpeed();
    RequireTweens().DelayedCall(config.partEffectConfig.speedScaleDur,
                                [owner = eng::Ref<eng::Behaviour>(&_owner), this] {
                                    if (owner) End();
                                });
}

void SpeedBoost::End() {
    SetActive(_parts.cmTempSpeed, false);
    // With a `speedScaleDur` of 3, the speed drops back at 3 s and the workshop returns at 4 s;
    // the owner can vanish in between, hence the second check.
    RequireTweens().DelayedCall(1.0f, [owner = eng::Ref<eng::Behaviour>(&_owner), this] {
        if (!owner) return;
        SetActive(_parts.inputPanel, true);
        SetActive(_parts.buyBtn, true);
    });
    SetVignette(_parts.volumeProfile, 0.0f);
    _parts.tempSpeedScale = 1.0f;
    RequireInstance<PlayerCtr>().RefreshSpeed();
}

} // namespace game
