// Gives the lawn the look of the lawn the player is on: the designer's colours for its grass and
// its ground (lawnConfig.looks; the last look repeats), set on the grass materials at the start.
// The lawn's size and layout stay as the scene gives them.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class LawnLookCtr final : public eng::Behaviour {
protected:
    void Start() override;
};

} // namespace game
