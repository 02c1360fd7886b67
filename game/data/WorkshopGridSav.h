// The saved form of the workshop: every slot's part in slot order, the parts that were on their
// way to the mower (dropped on the lawn, level not yet set) and the refunds of discarded parts not
// yet paid when it was written. Stored as one text under SaveKeys::kWorkshopGrid, e.g.
// {"slots":[[1,2],[0,-1]],"drops":[[3,4]],"refunds":[17]}: each pair is a part type's value and
// a level; an empty slot is [0,-1]; "drops" and "refunds" are left out when empty.
#pragma once

#include "game/data/ItemPanelData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct WorkshopGridSav {
    std::vector<ItemPanelData> slots;
    /// Parts flying to the mower, oldest first; each raises its type's level when it lands.
    std::vector<ItemPanelData> drops;
    /// Money owed for discarded parts, oldest first; each is paid a moment after its discard.
    std::vector<std::int32_t> refunds;

    std::string Encode() const;
    /// The grid of a stored text; nothing when the text is not one that Encode writes (a part
    /// type that does not exist, a level outside 0 to 4, a negative refund, a broken text).
    static std::optional<WorkshopGridSav> Decode(std::string_view text);

    bool operator==(const WorkshopGridSav&) const = default;
};

} // namespace game
