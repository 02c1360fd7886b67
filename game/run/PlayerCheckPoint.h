// The mower's checkpoint: a trigger volume at the front of the mower that meets the turn markers.
// Touching the active marker records the cut width on it, hands the activity to the other marker
// and starts the turn into the next lane.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/TriggerHandler.h"

namespace game {

class PlayerCheckPoint final : public eng::Behaviour, public eng::TriggerHandler {
public:
    static constexpr const char* kTurnTag = "Turn";

    /// Turns the mower when `other` is a turn marker; anything else is ignored.
    void OnTriggerEnter(eng::TriggerVolume& other) override;
};

} // namespace game
