// The workshop's buy button: each click spends the shown price on one random level-1 part for the
// first free slot. The price grows with the number of purchases; the button is enabled only while
// the money covers it and a slot is free; with every slot taken it looks disabled and reads "Full".
// With every part at the highest level nothing is left to buy: it reads "All max" and is disabled.
// A click that could place no part takes nothing and shakes the button. A fill behind the price
// grows from the left with the share of the price the money covers.
#pragma once

#include "engine/core/Refs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/data/PurchaseConfig.h"
#include "game/foundation/MonoSingleBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class DataManager;

class BuyBtn final : public MonoSingleBase<BuyBtn> {
public:
    static constexpr const char* kClassName = "BuyBtn";

    BuyBtn() = default;
    /// Leaves the progress store, which outlives scenes (also when a scene is torn down without
    /// destruction callbacks).
    ~BuyBtn() override;

    /// The price label: the first interface text label on the object or below it (found at start).
    eng::Ref<eng::TextLabel> _cost;
    /// The button on the same object (found at start).
    eng::Ref<eng::Button> _btn;
    /// The fill behind the price (designer; optional): a bar as wide as the button, centred on
    /// it, that is stretched from its left end. Shown only while some but not all of the price is
    /// covered and a slot is free.
    eng::ObjectRef fill;
    /// The fill's full width, in the button's units (designer).
    float fillWidth = 380.0f;
    /// The current price, single precision.
    float cost = 0.0f;

    /// `cost` rounded halves to even, as a whole amount.
    std::int32_t INTCost() const;

    /// The price of purchase number `index` by the configured base (23 × index × (index + 1) / 2 by
    /// default), single precision.
    static float CostOf(std::int32_t index, const PurchaseConfig& tuning = PurchaseConfig{});
    /// The label text of a price: the "SetIcon" sprite, the short form rounded up and "$".
    static std::string CostLabel(float cost);
    /// The strings key of the label of a button whose every slot is taken ("Full").
    static constexpr const char* kFullKey = "buy.full";
    /// The strings key of the label of a button with nothing left to buy: every part is at the
    /// highest level ("All max").
    static constexpr const char* kAllMaxKey = "buy.allMax";

    /// Whether every workshop slot is taken (as last seen by the frame update).
    bool full() const { return _full; }
    /// The share of the price the money covers, as the fill shows it (1 once it is covered, 0
    /// while the grid is full).
    float fillShare() const { return _fillShare; }

    /// Sets the price for purchase number `index` and rewrites the label.
    void RefreshCost(std::int32_t index);
    /// Enables the button exactly when the price is covered by `value` and a slot is free.
    void OnMoneyChanged(std::int32_t value);
    /// Buys one part, or shakes the button when no part could be placed.
    void OnClick();

    void Fields(eng::FieldVisitor& v) override;

protected:
    void OnAwake() override {}
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Rewrites the label and the enabled state after a change of the price, money or slots.
    void RefreshLook();
    /// Stretches the fill to the share of the price that `money` covers.
    void RefreshFill(std::int32_t money);

    bool _full = false;
    bool _allMax = false;
    float _fillShare = 0.0f;
    bool _noManager = false;
    /// The store the button subscribed to; weak, since the store may be dropped before the scene.
    std::weak_ptr<DataManager> _store;
};

} // namespace game
