// The workshop panel that holds the slot grid. It keeps the grid in the progress store: the saved
// parts are back in their slots when the panel starts (before the first frame is drawn), and
// every slot change saves the grid again.
#pragma once

#include "engine/core/Behaviour.h"

#include <vector>

namespace game {

class ItemPanelCtr;

class InputPanelCtr final : public eng::Behaviour {
public:
    /// Every slot of the panel in slot order, shown or not.
    std::vector<ItemPanelCtr*> Slots() const;
    /// Saves every slot's part (the caller's step, if any, includes it).
    void SaveGrid() const;

protected:
    void Start() override;
};

} // namespace game
