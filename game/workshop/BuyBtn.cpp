#include "game/workshop/BuyBtn.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/data/Words.h"
#include "game/feedback/Feedback.h"
#include "game/foundation/ShortAmount.h"
#include "game/run/GameManager.h"
#include "game/run/PurchaseRules.h"
#include "game/workshop/ButtonAction.h"

#include <cmath>
#include <string>

namespace game {

std::int32_t BuyBtn::INTCost() const {
    return WholePrice(cost);
}

float BuyBtn::CostOf(std::int32_t index, const PurchaseConfig& tuning) {
    return tuning.Price(index);
}

std::string BuyBtn::CostLabel(float cost) {
    const double rounded = eng::RoundHalfEven(static_cast<double>(cost));
    // A stored count can be anything up to 2^31 - 1, whose price is near 5 × 10^19: past every
    // 64-bit integer, so the whole amount is made exactly from the double instead.
    const boost::multiprecision::cpp_int whole =
        std::isfinite(rounded) ? boost::multiprecision::cpp_int(rounded) : boost::multiprecision::cpp_int(0);
    return "<sprite name=\"SetIcon\">" + ShortAmount(whole, Rounding::Up) + "$";
}

void BuyBtn::RefreshCost(std::int32_t index) {
    cost = CostOf(index, RequireConfig().purchaseConfig);
    RefreshLook();
}

void BuyBtn::OnMoneyChanged(std::int32_t value) {
    if (_btn) _btn->SetInteractable(!_full && !_allMax && Affordable(cost, value));
    RefreshFill(value);
}

void BuyBtn::RefreshFill(std::int32_t money) {
    _fillShare = _full || _allMax ? 0.0f : PriceFill(cost, money);
    eng::Object* bar = fill.Get();
    if (!bar) return;
    // A price the money covers needs no bar: the whole button turns green.
    const float share = _fillShare;
    bar->SetActive(share > 0.0f && share < 1.0f);
    if (!bar->activeSelf()) return;
    // Anchored at the button's left edge: the centre moves right by half of what the bar gains.
    eng::Transform& t = bar->transform();
    const eng::Vec3 scale = t.localScale();
    t.SetLocalScale(eng::Vec3(share, scale.y, scale.z));
    const eng::Vec3 at = t.localPosition();
    t.SetLocalPosition(eng::Vec3(-0.5f * fillWidth * (1.0f - share), at.y, at.z));
}

void BuyBtn::RefreshLook() {
    if (_cost) _cost->SetText(_allMax ? Text(kAllMaxKey) : _full ? Text(kFullKey) : CostLabel(cost));
    if (std::shared_ptr<DataManager> store = _store.lock())
        OnMoneyChanged(store->TokenSav.GetSav(TokenType::Money).value());
}

void BuyBtn::Update() {
    // Slots fill and empty through gestures, not through the store: look once a frame. A scene
    // without a manager is reported once, by the first look.
    if (_noManager) return;
    const GameManager* gm = GameManager::Instance();
    _noManager = gm == nullptr;
    const bool full = gm && !gm->HasFreeSlot();
    // Every part at the highest level: nothing is left to buy on this lawn.
    const std::shared_ptr<DataManager> store = _store.lock();
    const bool allMax = store && store->notMaxLvParts.empty();
    if (full == _full && allMax == _allMax) return;
    _full = full;
    _allMax = allMax;
    RefreshLook();
}

void BuyBtn::OnClick() {
    GameManager* gm = GameManager::Instance(); // a missing manager is logged by Instance
    DataManager& store = *DataManager::Instance();
    IntProperty& money = store.TokenSav.GetSav(TokenType::Money);
    const Purchase purchase =
        DecidePurchase({cost, money.value(), gm && gm->HasFreeSlot(), !store.notMaxLvParts.empty()});
    if (purchase.outcome != PurchaseOutcome::Buy) {
        // Turned down visibly: the button shakes and nothing is taken.
        if (ButtonAction* action = object().GetComponent<ButtonAction>()) action->Shake();
        Feedback::Send(Cue::Refuse);
        return;
    }
    // The count, the money and the new part are saved as one step: never a part without its
    // price paid, nor a price paid without its part.
    SaveCtr::Step step;
    store.buyTimes.Add(1);
    std::int32_t taken = 0;
    money.Sub(purchase.price, taken);
    if (taken != purchase.price) {
        // Decided against this very balance, so this cannot happen; should it, nothing is bought.
        store.buyTimes.Add(-1);
        eng::Log::Error("buy: the money (" + std::to_string(taken) + ") does not cover the price (" +
                        std::to_string(purchase.price) + "); nothing is bought");
        return;
    }
    gm->AddItem();
    store.goals.Count({GoalKind::Buy, PartType::None, 1});
    Feedback::Send(Cue::Buy);
}

void BuyBtn::Start() {
    _cost = eng::Ref<eng::TextLabel>(object().GetComponentInChildren<eng::TextLabel>());
    _btn = eng::Ref<eng::Button>(object().GetComponent<eng::Button>());
    if (_btn) _btn->onClick.Add([this] { OnClick(); }, this);
    const std::shared_ptr<DataManager>& store = DataManager::Shared();
    _store = store;
    store->buyTimes.AddValueChangedWithTrigger([this](std::int32_t index) { RefreshCost(index); }, this);
    store->TokenSav.GetSav(TokenType::Money)
        .AddValueChangedWithTrigger([this](std::int32_t value) { OnMoneyChanged(value); }, this);
}

void BuyBtn::Fields(eng::FieldVisitor& v) {
    eng::Field(v, "fill", fill);
    eng::Field(v, "fillWidth", fillWidth);
}

void BuyBtn::OnDestroy() {
    if (_btn) _btn->onClick.RemoveAll(this);
}

BuyBtn::~BuyBtn() {
    // The store outlives scenes; it must not keep calling a destroyed button.
    if (std::shared_ptr<DataManager> store = _store.lock()) {
        store->buyTimes.OnValueChanged.RemoveAll(this);
        store->TokenSav.GetSav(TokenType::Money).OnValueChanged.RemoveAll(this);
    }
}

} // namespace game
