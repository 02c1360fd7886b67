// A wheel mount: shows the wheel model of the current tyre level (turned round on the mower's
// right side, so both sides face outwards) and spins it with the mower's base speed.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

#include <cstdint>

namespace game {

class LunZiCtr final : public eng::Behaviour {
public:
    eng::ObjectRef effect; ///< played when the tyre level changes (after the start-up frames)

    void Fields(eng::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshLunZi(std::int32_t lv);
};

} // namespace game
