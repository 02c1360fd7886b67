// The game manager: the run state of the mowing loop, the one component the scene names for it. It
// holds the tap bonus and the boost factor that the mower and the blades read, writes the cut
// width into the grass material and counts the start-up frames; its other jobs live in classes
// of their own that it hands the work to: the money labels (MoneyLabels), the ring of cut effects
// (CutEffectRing), the speed boost after a drive upgrade (SpeedBoost), the end of the field and
// its reset (FieldReset) and placing a bought part (BoughtPartPlacer).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Refs.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessProfile.h"
#include "game/foundation/MonoSingleBase.h"
#include "game/foundation/SingleBase.h"
#include "game/run/BoughtPartPlacer.h"
#include "game/run/CutEffectRing.h"
#include "game/run/FieldReset.h"
#include "game/run/MoneyLabels.h"
#include "game/run/SpeedBoost.h"

#include <cstdint>

namespace eng {
class Object;
class Transform;
} // namespace eng

namespace game {

class GameManager final : public MonoSingleBase<GameManager> {
public:
    static constexpr const char* kClassName = "GameManager";

    /// The class-wide teardown event without arguments, kept by the running runtime (a
    /// std::logic_error when none runs): raising it drops every plain singleton and the
    /// configuration, which are then rebuilt on next use. Nothing in the game raises it.
    static eng::Event<>& DestroyEvent() { return detail::GameManagerDestroyEvent(); }

    /// The material property id of "_area" (made once, when the class is first used).
    static const int Area;

    // ---- Designer fields ----
    eng::AssetRef<eng::Material> material; ///< receives "_area" every frame
    eng::ObjectRef effect;                 ///< the cut-effect template
    eng::ObjectRef flyCount;               ///< the money-label template (a text label among its children)
    eng::ObjectRef inputPanel;             ///< the workshop panel with the slots
    eng::ObjectRef buyBtn;                 ///< the buy button's object
    eng::ObjectRef cmTempSpeed;            ///< shown only while a speed boost lasts
    eng::AssetRef<eng::PostProcessProfile> volumeProfile; ///< its vignette darkens during a boost

    // ---- Run state ----
    /// False for the first 21 frame updates, then true: part models flash effects only when true.
    bool needEffect = false;
    bool endCheck1 = false; ///< the blades reached end marker 1 since the last reset
    bool endCheck2 = false; ///< the blades reached end marker 2 since the last reset
    /// Raised when the field is reset; listeners run in subscription order.
    eng::Event<> reloadGameEvent;
    float tempSpeedScale = 1.0f; ///< speed factor: 1, or the boost factor during a boost
    float clickSpeed = 1.0f;     ///< extra speed from tapping; decays to 0

    GameManager();
    ~GameManager() override;

    void Fields(eng::FieldVisitor& v) override;

    /// `areaScale` of the grass configuration.
    float areaScale() const;
    /// The mower's current cut width (from the blade and bracket levels).
    float weaponWidth() const;

    /// Shows the money label "$n" 0.3 units above `c` for 2 seconds of real time; payments of one
    /// moment close together share a label (MoneyLabels).
    void SetFlyCount(eng::Transform& c, std::int32_t n);
    /// Records that end marker `index` (1, or anything else for the second) was reached; resets
    /// the field once both were.
    void SetEndCheck(std::int32_t index);
    /// Development operation: doubles the money.
    void AddMoney();

    /// The lane offset: the mean of the cut widths held by the field's first two turn markers.
    /// Throws std::out_of_range naming `triggerCtrs` when the field has fewer than two.
    float GetOffsetWidth();

    /// Fills the cut-effect ring with `count` inactive copies of `effect` under the mower.
    void InitEffect(std::int32_t count);
    /// Replays the oldest effect of the ring at `pos` looking along `dir` and moves it to the back;
    /// nullptr when the ring is empty.
    eng::Object* GetEffectd(const eng::Vec3& pos, const eng::Vec3& dir);

    /// Subscribes the speed boost to the tyre, thruster and engine levels and shows no boost.
    void InitTempSpeedScale();
    /// Starts a speed boost of `speedScaleDur` seconds of real time.
    void SetTempSpeedScale();

    /// Puts a bought level-1 part into the first free workshop slot.
    void AddItem();
    /// Whether a purchase would place a part now: a slot is free and a part type is still on sale.
    /// Changes nothing (the slot cache included).
    bool CanAddItem() const;
    /// Whether a workshop slot is free for a bought part. Changes nothing (the slot cache included).
    bool HasFreeSlot() const;

    /// The jobs the manager hands its work to, for a look at their state.
    const MoneyLabels& moneyLabels() const { return _moneyLabels; }
    const CutEffectRing& cutEffects() const { return _cutEffects; }
    const BoughtPartPlacer& boughtParts() const { return _boughtParts; }

protected:
    void OnAwake() override {}
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnDaoPianLvChanged(std::int32_t lv);

    std::int32_t f = 0; ///< frame updates counted for `needEffect`
    float _area = 0.0f; ///< cut width of the current blade level with bracket level 0
    MoneyLabels _moneyLabels{*this, flyCount};
    CutEffectRing _cutEffects{*this, effect};
    SpeedBoost _speedBoost{*this, {cmTempSpeed, inputPanel, buyBtn, volumeProfile, tempSpeedScale}};
    FieldReset _fieldReset{endCheck1, endCheck2, reloadGameEvent};
    BoughtPartPlacer _boughtParts{inputPanel};

    // Development operations: no part of the game calls them; they change levels without checks.
    void AddDaoPianLv();
    void SetDaoPianLv(std::int32_t value);
    void AddDaoZhiJiaLv();
    void AddLunZiLv();
    void AddDaoTuiJinQiLv();
};

} // namespace game
