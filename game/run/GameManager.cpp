/*
 * Drives the mowing run from one scene component. Start prepares the cut effects, follows the
 * blade level and sets up the speed boost; Update then feeds the material, lets the tap bonus fade
 * and counts frames until part effects are allowed. Other jobs pass straight to helper members,
 * which hold references to the manager's own fields, so the end checks and tempSpeedScale are
 * shared with them, not copied. Levels and money come from the progress store, widths from the
 * configuration.
 */
#include "game/run/GameManager.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/ShaderProperty.h"
#include "game/data/Require.h"
#include "game/run/GrassManager.h"
#include "game/run/TurnTriggerCtr.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game {

const int GameManager::Area = eng::PropertyToId("_area");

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

// Looked up from both levels at each call, unlike `_area`, which leaves the bracket out.
float GameManager::weaponWidth() const {
    DataManager& data = Progress();
    return RequireConfig().mowerConfig.GetWeaponWidth(data.daoPianLv.value(), data.zhiJiaLv.value());
}

// ---- Start, frame, disable ----

void GameManager::Start() {
    if (eng::Object* e = effect.Get()) e->SetActive(false);
    // The template is required here: with a positive count the ring throws std::invalid_argument
    // when `effect` is empty, and the steps below are not reached.
    InitEffect(100);
    // The listener checks its reference before use and is registered under `this`, the key by
    // which OnDisable removes it.
    Progress().daoPianLv.AddValueChangedWithTrigger(
        [self = eng::Ref<GameManager>(this)](std::int32_t lv) {
            if (self) self->OnDaoPianLvChanged(lv);
        },
        this);
    InitTempSpeedScale();
}

void GameManager::Update() {
    GameConfig& config = RequireConfig();
    // With a width of 2, a scale of 1.5 and an offset of 0.5, the shader receives 2 * 1.5 + 0.5 =
    // 3.5.
    if (material) material->SetFloat(Area, _area * areaScale() + config.grassConfig.areaOffset);
    // Linear decay by `clickSub` per second, stopped at 0: from 1 with a `clickSub` of 0.5, the
    // bonus is gone after 2 seconds.
    clickSpeed = std::max(0.0f, clickSpeed - time().deltaTime * config.inputCtrConfig.clickSub);
    // Tested before counting: `f` is 0 in the first update and 21 in the 22nd, the first one to
    // set the flag.
    if (f > 20) needEffect = true;
    ++f;
}

void GameManager::OnDisable() {
    Progress().daoPianLv.OnValueChanged.Remove(static_cast<const void*>(this));
}

void GameManager::OnDestroy() {
    // The progress store outlives the scene: a boost listener left behind would hold a reference
    // into a scene that is gone.
    _speedBoost.Leave();
}

void GameManager::OnDaoPianLvChanged(std::int32_t lv) {
    _area = RequireConfig().mowerConfig.GetWeaponWidth(lv, 0);
}

// ---- Jobs handed on ----

void GameManager::SetFlyCount(eng::Transform& c, std::int32_t n) {
    _moneyLabels.Show(c, n);
}

void GameManager::SetEndCheck(std::int32_t index) {
    _fieldReset.SetEndCheck(index);
}

void GameManager::InitEffect(std::int32_t count) {
    _cutEffects.Init(count);
}

eng::Object* GameManager::GetEffectd(const eng::Vec3& pos, const eng::Vec3& dir) {
    return _cutEffects.Get(pos, dir);
}

void GameManager::InitTempSpeedScale() {
    _speedBoost.Init();
}

void GameManager::SetTempSpeedScale() {
    _speedBoost.Start();
}

void GameManager::AddItem() {
    _boughtParts.AddItem();
}

bool GameManager::CanAddItem() const {
    return _boughtParts.CanAddItem();
}

bool GameManager::HasFreeSlot() const {
    return _boughtParts.HasFreeSlot();
}

// ---- Lane offset ----

float GameManager::GetOffsetWidth() {
    GrassManager& grass = RequireInstance<GrassManager>();
    // Checked before the indexing below. Only the first two markers count: widths of 2 and 3 give
    // an offset of 2.5.
    if (grass.triggerCtrs.size() < 2)
        throw std::out_of_range("triggerCtrs: the field needs two turn markers, it has " +
                                std::to_string(grass.triggerCtrs.size()));
    TurnTriggerCtr* first = grass.triggerCtrs[0].Get();
    TurnTriggerCtr* second = grass.triggerCtrs[1].Get();
    if (!first || !second) throw std::out_of_range("triggerCtrs: a turn marker of the field is missing");
    return (first->weaponWidth + second->weaponWidth) / 2.0f;
}

// ---- Development operations ----

void GameManager::AddDaoPianLv() {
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
    // Adds the balance to itself, so 50 becomes 100 and 0 stays 0.
    money.Add(money.value());
}

} // namespace game
