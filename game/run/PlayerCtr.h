// The mower's drive: straight along its heading at a speed set by the tyre, engine and thruster
// levels, the boost and the tap bonus; at a turn marker a path cart carries it through a U-turn
// into the next lane, one lane offset to the right; at a field reset it goes back before the field.
#pragma once

#include "engine/core/Refs.h"
#include "engine/math/Math.h"
#include "engine/path/PathCart.h"
#include "engine/path/SmoothPath.h"
#include "engine/tween/TweenHandle.h"
#include "game/foundation/MonoSingleBase.h"

#include <vector>

namespace game {

class PlayerCtr final : public MonoSingleBase<PlayerCtr> {
public:
    static constexpr const char* kClassName = "PlayerCtr";

    // ---- Designer fields ----
    eng::Ref<eng::PathCart> cart; ///< the cart on the mower's object that carries it through turns
    /// The turn-path template; from the first placement on, the working copy made from it.
    eng::Ref<eng::SmoothPath> turnPath;
    eng::ObjectRef centerPos;       ///< landing point of tyre, thruster and engine parts
    eng::ObjectRef daoPianPos;      ///< landing point of blade parts
    eng::ObjectRef zhiJiaPos;       ///< landing point of bracket parts
    eng::ObjectRef upgradePartical; ///< upgrade effect, restarted by `PlayUpgradeEffect`

    // ---- Drive state ----
    eng::ObjectRef turnPathEndPoint; ///< first child of the working copy: marks the turn's end
    /// The template's waypoint positions, recorded at the first placement.
    std::vector<eng::Vec3> _orginTurnPathPoint;
    eng::Vec3 dir{0.0f, 0.0f, 1.0f}; ///< z: +1 driving towards +z, -1 driving back
    bool stopMove = false;           ///< a turn is in progress
    float speed = 0.0f;              ///< base speed, units per second

    void Fields(eng::FieldVisitor& v) override;

    /// Recomputes `speed` from the drive part levels and the boost, and hands it to the cart.
    void RefreshSpeed();
    /// Starts the turn into the next lane (the checkpoint calls it on a turn marker).
    void TrunRight();
    /// Ends the turn: reverses the heading and turns the mower to face along it.
    void TurnEnd();
    /// Places the mower before the field, facing +z.
    void StartPos();
    /// Restarts the upgrade effect.
    void PlayUpgradeEffect();

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnReload();

    bool _hasWorkingCopy = false;
    eng::TweenHandle _headingTween; ///< the heading correction after a turn
};

} // namespace game
