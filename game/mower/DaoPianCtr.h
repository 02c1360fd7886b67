// The blade mount: shows the blade model of the current blade level, sized to that level's cut
// width, gives the copy its earning timer and spins it about the mount's vertical axis.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"

#include <cstdint>

namespace game {

class DaoPianCtr final : public eng::Behaviour {
public:
    eng::ObjectRef effect; ///< played when the blade level changes (after the start-up frames)

    /// Spin rate in degrees per second (`daoPanSpeed` of the mower configuration).
    float speed() const;

    void Fields(eng::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Refresh(std::int32_t lv);
};

} // namespace game
