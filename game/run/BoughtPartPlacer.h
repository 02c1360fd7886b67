// Where a bought part goes: a random level-1 part of a type still on sale, into the first free
// slot of the workshop panel. The slots are searched once, at the first purchase, and kept.
#pragma once

#include "engine/core/Refs.h"
#include "game/run/PartSlot.h"

#include <vector>

namespace game {

class BoughtPartPlacer {
public:
    /// Places into the slots under `inputPanel` (the owner's designer field).
    explicit BoughtPartPlacer(const eng::ObjectRef& inputPanel);

    /// Puts a bought part into the first free slot; nothing when no slot is free or every part
    /// type is at its highest level.
    void AddItem();
    /// Whether a purchase would place a part now: a slot is free and a part type is still on sale.
    /// Changes nothing (the slot cache included).
    bool CanAddItem() const;
    /// Whether a slot is free for a bought part. Changes nothing (the slot cache included).
    bool HasFreeSlot() const;
    /// The slots found by the first `AddItem`, in slot order (none before).
    const std::vector<eng::Ref<PartSlot>>& cachedSlots() const { return _itemPanelCtrs; }

private:
    const eng::ObjectRef& _inputPanel;
    std::vector<eng::Ref<PartSlot>> _itemPanelCtrs;
};

} // namespace game
