// A workshop slot as a purchase sees it: a place a bought part can go into. The workshop's slots
// are these, so the run control places bought parts without knowing the workshop.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/data/ItemPanelData.h"

namespace game {

class PartSlot : public eng::Behaviour {
public:
    /// Whether a bought part can go here now (the slot shows no part).
    virtual bool IsFree() const = 0;
    /// Shows `part` here as a new part and saves the grid.
    virtual void TakeBoughtPart(const ItemPanelData& part) = 0;
};

} // namespace game
