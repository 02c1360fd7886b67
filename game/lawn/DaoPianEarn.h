// A blade's earnings: a timer of one unit per tick, running faster with the boost and the tap
// bonus; each tick pays the current blade level's earnings if the blade touched uncut grass since
// the previous tick, shown as a money label at the blade.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/TriggerHandler.h"

namespace game {

class DaoPianEarn final : public eng::Behaviour, public eng::TriggerHandler {
public:
    static constexpr const char* GrassTag = "Grass";

    bool isInGrass = false; ///< a contact with uncut grass began since the last tick
    float timer = 0.0f;     ///< time left until the next tick, in tick units

    /// Notes a contact with a tuft's volume; anything else is ignored.
    void OnTriggerEnter(eng::TriggerVolume& other) override;
    /// Pays one tick's earnings of the current blade level. Throws std::out_of_range naming
    /// `daoPianLv` when the configuration has no earnings for it.
    void GetOnceEarn();

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
