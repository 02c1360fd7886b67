/*
 * Fills workshop slots with purchased parts and answers whether a purchase would succeed. Queries
 * and placement share one search: collect the slots below the panel, mark which are free, take the
 * first. AddItem keeps the collected slots for later calls, while the const queries search afresh
 * as long as none are kept.
 */
#include "game/run/BoughtPartPlacer.h"

#include "engine/core/Object.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/run/PurchaseRules.h"

namespace game {

namespace {

std::vector<eng::Ref<PartSlot>> FindSlots(const eng::ObjectRef& inputPanel) {
    std::vector<eng::Ref<PartSlot>> slots;
    if (!inputPanel) return slots;
    for (PartSlot* slot : inputPanel->GetComponentsInChildren<PartSlot>())
        slots.emplace_back(slot);
    return slots;
}

PartSlot* FirstFree(const std::vector<eng::Ref<PartSlot>>& slots) {
    // One flag per slot, with a slot that is gone counted as not free, so an index into the flags
    // is also an index into the slots.
    std::vector<bool> free;
    free.reserve(slots.size());
    for (const eng::Ref<PartSlot>& slot : slots)
        free.push_back(slot && slot->IsFree());
    const std::optional<std::size_t> first = FirstFreeSlot(free);
    return first ? slots[*first].Get() : nullptr;
}

} // namespace

BoughtPartPlacer::BoughtPartPlacer(const eng::ObjectRef& inputPanel) : _inputPanel(inputPanel) {}

void BoughtPartPlacer::AddItem() {
    // An empty result is not remembered: a panel without slots is searched again at the next
    // purchase.
    if (_itemPanelCtrs.empty()) _itemPanelCtrs = FindSlots(_inputPanel);
    PartSlot* slot = FirstFree(_itemPanelCtrs);
    if (!slot) return;
    const PurchaseConfig& tuning = RequireConfig().purchaseConfig;
    const PartType partType = DataManager::Instance()->RandomPatType(tuning);
    if (partType == PartType::None) return;
    slot->TakeBoughtPart(ItemPanelData{partType, tuning.partLv});
}

bool BoughtPartPlacer::HasFreeSlot() const {
    // The same slots AddItem would search, without filling its cache.
    return FirstFree(_itemPanelCtrs.empty() ? FindSlots(_inputPanel) : _itemPanelCtrs) != nullptr;
}

bool BoughtPartPlacer::CanAddItem() const {
    return HasFreeSlot() && !DataManager::Instance()->notMaxLvParts.empty();
}

} // namespace game
