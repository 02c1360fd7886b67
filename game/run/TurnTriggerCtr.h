// A turn marker across one end of the field. Only one of the two markers is active at a time, so
// the mower turns alternately at the far and the near end; each remembers the cut width that was
// current when the mower last turned at it (the lane offset is the mean of the two).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "game/run/GameManager.h"

namespace game {

class TurnTriggerCtr final : public eng::Behaviour {
public:
    eng::ObjectRef otherTrigger;   ///< the marker at the other end of the field
    float weaponWidth = 0.0f;      ///< cut width when this marker was last reset or touched
    bool isActiveWhenStart = true; ///< active after a reset

    void Fields(eng::FieldVisitor& v) override;

    /// Sets the activity after a reset and records the current cut width.
    void Init();
    /// Goes inactive and activates the other marker.
    void Change();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Ref<GameManager> _subscribedTo;
};

} // namespace game
