/*
 * Runs the mowing loop's shared state through three routes: per-frame updates, listeners on the
 * saved levels, and delayed calls. `Start` fills the effect ring and subscribes to the levels; a
 * drive upgrade then starts a boost, and a delayed call ends it. Labels and effects are recycled
 * through queues instead of being created for each use. Callbacks hold a checked reference to the
 * manager, because they can fire after it is gone.
 */
#include "game/run/GameManager.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "game/data/EnumTraits.h"
#include "game/data/Require.h"
#include "game/feedback/Feedback.h"
#include "game/foundation/BigNum.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCtr.h"
#include "game/run/TurnTriggerCtr.h"

#include <algorithm>
#include <string>

namespace game {

const int GameManager::Area = eng::PropertyToId("_area");

namespace {

// An unset or destroyed object is skipped, so the scene may leave these references empty.
void SetActive(const eng::ObjectRef& ref, bool active) {
    if (eng::Object* o = ref.Get()) o->SetActive(active);
}

// The intensity stays in the profile until it is written again, so both the setup and the end of a
// boost write 0.
void SetVignette(const eng::AssetRef<eng::PostProcessProfile>& profile, float intensity) {
    if (!profile) return;
    if (eng::Vignette* vignette = profile->vignette()) vignette->intensity = intensity;
}

} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "material", material);
    eng::Field(v, "effect", effect);
    eng::Field(v, "flyCount", flyCount);
    eng::Field(v, "inputPanel", inputPanel);
    eng::Field(v, "buyBtn", buyBtn);
    eng::Field(v, "cmTempSpeed", cmTempSpeed);
    eng::Field(v, "volumeProfile", volumeProfile);
}

float GameManager::areaScale() const {
    return RequireConfig().grassConfig.areaScale;
}

// Reads both levels on each call, so an upgrade counts from the next call on. `_area` differs: it
// leaves the bracket level at 0.
float GameManager::weaponWidth() const {
    DataManager& data = Progress();
    return RequireConfig().mowerConfig.GetWeaponWidth(data.daoPianLv.value(), data.zhiJiaLv.value());
}

// ---- Start, frame, disable ----

void GameManager::Start() {
    SetActive(effect, false);
    InitEffect(100);
    Progress().daoPianLv.AddValueChangedWithTrigger(
        [self = eng::Ref<GameManager>(this)](std::int32_t lv) {
            if (self) self->OnDaoPianLvChanged(lv);
        },
        this);
    InitTempSpeedScale();
}

void GameManager::Update() {
    GameConfig& config = RequireConfig();
    if (material) material->SetFloat(Area, _area * areaScale() + config.grassConfig.areaOffset);
    // Decays by a fixed amount per second, whatever the frame rate, and stops at 0: with
    // `clickSub` 2 and a frame of 0.02 s, 1 becomes 0.96.
    clickSpeed = std::max(0.0f, clickSpeed - time().deltaTime * config.inputCtrConfig.clickSub);
    // Tested before the increment, so `f` is first 21, and the flag first set, in the 22nd update.
    if (f > 20) needEffect = true;
    ++f;
}

void GameManager::OnDisable() {
    // `this` is the owner key given at the subscription in `Start`; the two must match for the
    // removal to find it.
    Progress().daoPianLv.OnValueChanged.Remove(static_cast<const void*>(this));
}

void GameManager::OnDestroy() {
    // The progress store outlives the scene: a boost listener left behind would hold a reference
    // into a scene that is gone.
    DataManager& data = Progress();
    // These must be the same three types that `InitTempSpeedScale` subscribes to; a type added
    // there has to be added here too.
    for (PartType t : {PartType::LunTai, PartType::TuiJinQi, PartType::YinQing})
        data.GetPartLvSav(t)->OnValueChangedTrigger.RemoveAll(static_cast<const void*>(this));
}

void GameManager::OnDaoPianLvChanged(std::int32_t lv) {
    _area = RequireConfig().mowerConfig.GetWeaponWidth(lv, 0);
}

// ---- Money labels ----

void GameManager::SetFlyCount(eng::Transform& c, std::int32_t n) {
    if (!flyCount) throw std::invalid_argument("flyCount: the money-label template is missing");
    const eng::Vec3 at = c.position() + eng::Vec3(0.0f, 0.3f, 0.0f);
    // Blades that pay at the same moment close together show one label with the sum: a wide row
    // of blades would otherwise stack a heap of labels no one can read. A moment is the frame of
    // the label's first payment and the few after it (the blades' timers run out of step).
    const double now = time().unscaledTime; // labels live in real time, so does their moment
    // Looks for a recent label to add to before showing another. Payments of 5 at x = 0 and 7 at x
    // = 1 become one label of 12 centred at x = 0.5.
    for (FrameLabel& l : _frameLabels) {
        eng::Object* label = l.label.Get();
        // `since` is never renewed, so a steady stream of payments cannot keep one label
        // collecting beyond its window.
        if (!label || now - l.since > kFlyCountMergeSeconds || !label->activeSelf()) continue;
        const eng::Vec3 d = l.centre - at;
        // Squared distances avoid a root, and height is ignored. The distance is taken from the
        // current middle of the payments, which shifts as they join.
        if (d.x * d.x + d.z * d.z > kFlyCountMergeDistance * kFlyCountMergeDistance) continue;
        l.amount += n;
        ++l.count;
        l.sum += at;
        // The label has risen (and gone along with the camera) since its first payment: it moves
        // only as far as the middle of its payments does.
        const eng::Vec3 centre = l.sum / static_cast<float>(l.count);
        label->transform().SetPosition(label->transform().position() + (centre - l.centre));
        l.centre = centre;
        SetFlyCountText(*label, l.amount);
        return;
    }
    eng::Object* label = nullptr;
    // A label destroyed by someone else simply drops out of the queue.
    while (!label && !flyCountQueue.empty()) {
        label = flyCountQueue.front().Get();
        flyCountQueue.pop_front();
    }
    if (!label) {
        // A new label hangs under the main camera and so travels with it; without a camera it has
        // no parent. The world position is set afterwards, for new and reused labels alike.
        eng::Camera* main = eng::CameraRegistry::Main(scene());
        eng::Transform* parent = main ? &main->transform() : nullptr;
        label = &scene().Instantiate(*flyCount, parent);
        label->transform().SetLocalPose(eng::Vec3(0.0f), eng::IdentityQuat(), eng::Vec3(1.0f));
    }
    label->transform().SetPosition(at);
    SetFlyCountText(*label, n);
    label->SetActive(true);
    // Forgets labels that no longer take payments, which keeps the search above short. The labels
    // themselves stay visible until their delayed call.
    std::erase_if(_frameLabels, [now](const FrameLabel& l) { return now - l.since > kFlyCountMergeSeconds; });
    _frameLabels.push_back({eng::ObjectRef(label), now, n, 1, at, at});
    // The time runs from the first payment; later ones do not extend it. It must stay longer than
    // `kFlyCountMergeSeconds`, or a reused label could still match its old entry and collect
    // payments for both. If the manager is gone, the label is still hidden but not queued.
    RequireTweens().DelayedCall(2.0f, [self = eng::Ref<GameManager>(this), ref = eng::ObjectRef(label)] {
        eng::Object* o = ref.Get();
        if (!o) return;
        o->SetActive(false);
        if (self) self->flyCountQueue.push_back(ref);
    });
}

// The sum is 64-bit because many 32-bit payments can join one label. A 3D text is preferred over a
// flat one; with neither, nothing is written.
void GameManager::SetFlyCountText(eng::Object& label, std::int64_t amount) {
    const std::string text = "$" + BigNum::NumDispose(boost::multiprecision::cpp_int(amount), 1);
    if (auto* text3d = label.GetComponentInChildren<eng::TextLabel3D>(true)) {
        text3d->SetText(text);
    } else if (auto* text2d = label.GetComponentInChildren<eng::TextLabel>(true)) {
        text2d->SetText(text);
    }
}

// ---- End of the field ----

void GameManager::SetEndCheck(std::int32_t index) {
    if (index == 1) {
        endCheck1 = true;
    } else {
        endCheck2 = true;
    }
    // The markers may be reached in either order, and repeats change nothing: reports 1, 1, 2
    // reset the field once, at the third.
    if (endCheck1 && endCheck2) ReloadGame();
}

void GameManager::ReloadGame() {
    // Both flags are cleared before the listeners run, so a marker reported during the reset
    // counts towards the next pass.
    endCheck1 = false;
    endCheck2 = false;
    RequireConfig().grassConfig.RefreshTexture();
    reloadGameEvent.Invoke();
}

// ---- Lane offset ----

float GameManager::GetOffsetWidth() {
    GrassManager& grass = RequireInstance<GrassManager>();
    if (grass.triggerCtrs.size() < 2)
        throw std::out_of_range("triggerCtrs: the field needs two turn markers, it has " +
                                std::to_string(grass.triggerCtrs.size()));
    TurnTriggerCtr* first = grass.triggerCtrs[0].Get();
    TurnTriggerCtr* second = grass.triggerCtrs[1].Get();
    if (!first || !second) throw std::out_of_range("triggerCtrs: a turn marker of the field is missing");
    // Widths of 2 and 3 give an offset of 2.5.
    return (first->weaponWidth + second->weaponWidth) / 2.0f;
}

// ---- Cut effects ----

void GameManager::InitEffect(std::int32_t count) {
    effePool.clear();
    // An empty ring needs no template, so this return comes before the check for one.
    if (count <= 0) return;
    if (!effect) throw std::invalid_argument("effect: the cut-effect template is missing");
    PlayerCtr* player = PlayerCtr::Instance();
    eng::Transform* parent = player ? &player->transform() : nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        eng::Object& copy = scene().Instantiate(*effect, parent);
        copy.SetActive(false);
        effePool.emplace_back(copy);
    }
}

eng::Object* GameManager::GetEffectd(const eng::Vec3& pos, const eng::Vec3& dir) {
    eng::Object* fx = nullptr;
    // Destroyed copies are dropped on the way, so the ring can shrink. With 100 live copies, the
    // 101st call takes the first one again, even if its effect is still playing.
    while (!fx && !effePool.empty()) {
        fx = effePool.front().Get();
        effePool.pop_front();
    }
    if (!fx) return nullptr;
    fx->SetActive(false);
    fx->transform().SetPosition(pos);
    fx->transform().SetRotation(eng::QuatLookRotation(dir, eng::Vec3(0.0f, 1.0f, 0.0f)));
    fx->SetActive(true); // re-activation restarts the effect
    effePool.emplace_back(*fx);
    return fx;
}

// ---- Speed boost ----

void GameManager::InitTempSpeedScale() {
    DataManager& data = Progress();
    DataManager::ForEachEnums<PartType>([&](PartType t) {
        if (t != PartType::LunTai && t != PartType::TuiJinQi && t != PartType::YinQing) return;
        // Never removed: the ref keeps a destroyed manager from being called.
        data.GetPartLvSav(t)->OnValueChangedTrigger.Add(
            [self = eng::Ref<GameManager>(this)] {
                if (self) self->SetTempSpeedScale();
            },
            this);
    });
    // Puts the scene into its unboosted look, whatever state the object and the profile were saved
    // in.
    SetActive(cmTempSpeed, false);
    SetVignette(volumeProfile, 0.0f);
}

void GameManager::SetTempSpeedScale() {
    GameConfig& config = RequireConfig();
    SetActive(cmTempSpeed, true);
    Feedback::Send(Cue::Boost);
    SetActive(inputPanel, false);
    SetActive(buyBtn, false);
    SetVignette(volumeProfile, config.partEffectConfig.vignetteIntensity);
    // The factor must be in place before `RefreshSpeed`, so that the mower's new speed can take it
    // in.
    tempSpeedScale = config.partEffectConfig.tempSpeedScale;
    RequireInstance<PlayerCtr>().RefreshSpeed();
    RequireTweens().DelayedCall(config.partEffectConfig.speedScaleDur, [self = eng::Ref<GameManager>(this)] {
        if (self) self->EndTempSpeedScale();
    });
}

void GameManager::EndTempSpeedScale() {
    SetActive(cmTempSpeed, false);
    // Speed and vignette go back at once, while the panel and the buy button return one second
    // later.
    RequireTweens().DelayedCall(1.0f, [self = eng::Ref<GameManager>(this)] {
        if (!self) return;
        SetActive(self->inputPanel, true);
        SetActive(self->buyBtn, true);
    });
    SetVignette(volumeProfile, 0.0f);
    tempSpeedScale = 1.0f;
    RequireInstance<PlayerCtr>().RefreshSpeed();
}

// ---- Development operations ----

void GameManager::AddDaoPianLv() {
    // Changing the level through its property lets the listener from `Start` bring `_area` up to
    // date.
    Progress().daoPianLv.Add(1);
}
void GameManager::SetDaoPianLv(std::int32_t value) {
    Progress().daoPianLv.Set(value);
}
void GameManager::AddDaoZhiJiaLv() {
    Progress().zhiJiaLv.Add(1);
}
void GameManager::AddLunZiLv() {
    Progress().lunTaiLv.Add(1);
}
void GameManager::AddDaoTuiJinQiLv() {
    Progress().tuiJinQiLv.Add(1);
}

void GameManager::AddMoney() {
    IntProperty& money = Progress().TokenSav.GetSav(TokenType::Money);
    // Adds the balance to itself: 50 becomes 100, and 0 stays 0.
    money.Add(money.value());
}

} // namespace game
