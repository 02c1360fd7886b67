// The thruster mount: shows the thruster model of the current thruster level.
#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>

namespace game {

class TuiJinQiCtr final : public eng::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTuiJinQiLvChanged(std::int32_t lv);
};

} // namespace game
