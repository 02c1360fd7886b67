// An end marker beside the last lane. A blade touching it reports the marker's index to the game
// manager, which resets the field once both end markers have been reached.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/TriggerHandler.h"

#include <cstdint>

namespace game {

class GameEndCheck final : public eng::Behaviour, public eng::TriggerHandler {
public:
    static constexpr const char* kWeaponTag = "Weapon";

    std::int32_t index = 0; ///< 1 for the first end marker, anything else for the second

    void Fields(eng::FieldVisitor& v) override;
    /// Reports to the game manager when `other` is a blade; anything else is ignored.
    void OnTriggerEnter(eng::TriggerVolume& other) override;

private:
    void Applay();
};

} // namespace game
