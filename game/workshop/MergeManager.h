// By-hand tools for viewing the art: fill the slot grid with parts of chosen types and levels, or
// clear the slots' 3D models. Nothing in play calls them. What they fill is saved like any slot.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/data/PartType.h"

#include <cstdint>
#include <vector>

namespace game {

class ItemPanelCtr;

class MergeManager final : public eng::Behaviour {
public:
    /// Every active slot below this object in hierarchy order, refreshed by each tool.
    std::vector<ItemPanelCtr*> _inputPanelCtrs;

    /// Fills slots in order with every part type (ascending), levels 1 to `count` each; stops at
    /// the last slot when the grid is smaller.
    void ShowAllMergeItem(std::int32_t count);
    /// Fills slots `line` × 5 to `line` × 5 + 4 with `partType` at levels 0 to 4 (slots past the
    /// grid are skipped).
    void ShowLineMergeItem(std::int32_t line, PartType partType);
    /// Destroys every slot's 3D models (end of frame).
    void ClearModele3D();

private:
    void RefreshSlots();
    void SaveGrid() const;
    void Fill(std::size_t index, PartType partType, std::int32_t lv);
};

} // namespace game
