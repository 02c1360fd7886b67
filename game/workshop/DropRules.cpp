#include "game/workshop/DropRules.h"

#include "game/data/DataManager.h"

namespace game {

namespace {

Drop Refuse(Refusal why, std::int32_t mowerLv = 0) {
    return Drop{DropOutcome::Refuse, why, mowerLv};
}

} // namespace

Drop DecideDrop(const ItemPanelData& part, const DropTarget& target, const MowerLevels& levels,
                std::span<const ItemPanelData> inAir) {
    if (target.ownSlot) return {};
    if (target.slot) {
        const ItemPanelData& there = *target.slot;
        if (there.partType == PartType::None) return {DropOutcome::Move};
        if (there == part) {
            if (DataManager::CheckMaxLv(part.partType, part.lv)) return Refuse(Refusal::TopLevel);
            return {DropOutcome::Merge};
        }
        // Another part: nothing below can take the drop unless the slot lies on the lawn or the
        // trashcan itself.
        if (!target.lawn && !target.trashcan) return Refuse(Refusal::OnlyEqual);
    }
    if (target.lawn) {
        if (part.partType == PartType::None) return {};
        // A part of the type still in the air has as good as set its level: that is the one to beat.
        const std::int32_t stored = levels.at(static_cast<std::size_t>(part.partType));
        const std::int32_t landed = DataManager::LevelOnceLanded(part.partType, stored, inAir);
        if (landed >= part.lv) return Refuse(Refusal::LevelAlready, landed);
        return {DropOutcome::Upgrade};
    }
    if (target.trashcan) return {DropOutcome::Discard};
    return {};
}

} // namespace game
