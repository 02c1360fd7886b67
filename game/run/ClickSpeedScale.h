// Taps on the play area: each one pulls the game manager's tap bonus a fixed share of the way
// towards its maximum; the game manager lets it decay again over time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/PointerHandlers.h"

namespace game {

class ClickSpeedScale final : public eng::Behaviour, public eng::PointerClickHandler {
public:
    /// Raises `clickSpeed` of the game manager (the event itself is not used).
    void OnPointerClick(const eng::PointerEventData& e) override;
};

} // namespace game
