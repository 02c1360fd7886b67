// What a part released by the pointer does, decided from plain values: it goes back to its slot,
// moves to an empty slot, merges with an equal part, flies onto the mower, goes into the trashcan,
// or is refused with the reason the player is told. The slot only plays the outcome.
#pragma once

#include "game/data/ItemPanelData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace game {

/// Where the part was released, as the pointer found it.
struct DropTarget {
    /// Nothing under the pointer, or the part's own slot (anything of its hierarchy).
    bool ownSlot = false;
    /// The content of another slot up the hit object's hierarchy (`None` for an empty slot);
    /// nothing when no slot is there.
    std::optional<ItemPanelData> slot;
    bool lawn = false;     ///< the hit object carries the tag "Ground"
    bool trashcan = false; ///< the hit object carries the tag "TrashCan"
};

enum class DropOutcome { Back, Move, Merge, Upgrade, Discard, Refuse };

/// Why a drop is turned down.
enum class Refusal {
    None,
    TopLevel,    ///< two equal parts at the highest level
    OnlyEqual,   ///< a slot holding another type or level
    LevelAlready ///< the mower's part of that type is at the part's level or above
};

struct Drop {
    DropOutcome outcome = DropOutcome::Back;
    Refusal refusal = Refusal::None;
    /// With `LevelAlready`: the mower's level the part failed to beat, counting the parts of its
    /// type in the air as landed.
    std::int32_t mowerLv = 0;

    bool operator==(const Drop&) const = default;
};

/// The mower's stored level of each part type, indexed by the type's value (`None` unused).
using MowerLevels = std::array<std::int32_t, 6>;

/// The outcome of releasing `part` (a slot's content, not empty) over `target`, with the mower's
/// stored `levels` and the parts `inAir` (dropped on the lawn, not landed yet).
Drop DecideDrop(const ItemPanelData& part, const DropTarget& target, const MowerLevels& levels,
                std::span<const ItemPanelData> inAir);

} // namespace game
