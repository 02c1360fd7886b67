// The outcome of a released part, from where it was released, the mower's levels and the parts
// still in the air.
#include "game/workshop/DropRules.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using game::Drop;
using game::DropOutcome;
using game::DropTarget;
using game::ItemPanelData;
using game::PartType;
using game::Refusal;

DropTarget OwnSlot() {
    return {.ownSlot = true};
}
DropTarget Slot(PartType t, int lv) {
    return {.slot = ItemPanelData{t, lv}};
}
DropTarget EmptySlot() {
    return Slot(PartType::None, -1);
}
DropTarget Lawn() {
    return {.lawn = true};
}
DropTarget Trashcan() {
    return {.trashcan = true};
}

TEST(DropRules, EveryReleaseHasOneOutcome) {
    struct Case {
        const char* name;
        ItemPanelData part;
        DropTarget target;
        std::vector<ItemPanelData> inAir;
        Drop expected;
    };
    const ItemPanelData bracket2{PartType::ZhiJia, 2};
    const Drop back{DropOutcome::Back};
    const Case cases[] = {
        {"a tap: released over its own slot", bracket2, OwnSlot(), {}, back},
        {"over nothing at all", bracket2, {}, {}, back},
        {"onto an empty slot", bracket2, EmptySlot(), {}, {DropOutcome::Move}},
        {"onto an equal part", bracket2, Slot(PartType::ZhiJia, 2), {}, {DropOutcome::Merge}},
        {"two level-3 parts make the top level",
         {PartType::DaoPian, 3},
         Slot(PartType::DaoPian, 3),
         {},
         {DropOutcome::Merge}},
        {"two parts at the top level",
         {PartType::DaoPian, 4},
         Slot(PartType::DaoPian, 4),
         {},
         {DropOutcome::Refuse, Refusal::TopLevel}},
        {"onto another type",
         bracket2,
         Slot(PartType::LunTai, 2),
         {},
         {DropOutcome::Refuse, Refusal::OnlyEqual}},
        {"onto another level",
         bracket2,
         Slot(PartType::ZhiJia, 3),
         {},
         {DropOutcome::Refuse, Refusal::OnlyEqual}},
        {"onto the mower above its level", bracket2, Lawn(), {}, {DropOutcome::Upgrade}},
        {"onto the mower at its level",
         {PartType::ZhiJia, 1},
         Lawn(),
         {},
         {DropOutcome::Refuse, Refusal::LevelAlready, 1}},
        {"onto the mower below its level",
         {PartType::LunTai, 2},
         Lawn(),
         {},
         {DropOutcome::Refuse, Refusal::LevelAlready, 3}},
        {"a part of another type in the air changes nothing",
         bracket2,
         Lawn(),
         {{PartType::LunTai, 4}},
         {DropOutcome::Upgrade}},
        {"a part of its type in the air at its level: refused with the level in the air",
         bracket2,
         Lawn(),
         {{PartType::ZhiJia, 2}},
         {DropOutcome::Refuse, Refusal::LevelAlready, 2}},
        {"the highest of two in the air counts",
         {PartType::DaoPian, 2},
         Lawn(),
         {{PartType::DaoPian, 3}, {PartType::DaoPian, 1}},
         {DropOutcome::Refuse, Refusal::LevelAlready, 3}},
        {"a lower part of its type in the air changes nothing",
         {PartType::ZhiJia, 3},
         Lawn(),
         {{PartType::ZhiJia, 2}},
         {DropOutcome::Upgrade}},
        {"into the trashcan", bracket2, Trashcan(), {}, {DropOutcome::Discard}},
        {"a slot lying on the lawn takes the upgrade",
         bracket2,
         {.slot = ItemPanelData{PartType::LunTai, 1}, .lawn = true},
         {},
         {DropOutcome::Upgrade}},
        {"anything else", bracket2, {}, {}, back},
    };
    // The mower: blade 0, bracket 1, tyre 3, thruster 0, engine 4.
    const game::MowerLevels levels{0, 0, 1, 3, 0, 4};
    for (const Case& c : cases)
        EXPECT_EQ(game::DecideDrop(c.part, c.target, levels, c.inAir), c.expected) << c.name;
}

} // namespace
