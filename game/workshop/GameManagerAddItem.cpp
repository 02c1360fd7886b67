// The game manager's part of a purchase: placing a bought level-1 part into the first free
// workshop slot, and the check that a purchase could place one at all. It lives with the workshop,
// whose slots it searches, so the run control depends on nothing above it.
#include "engine/core/Object.h"
#include "game/data/DataManager.h"
#include "game/run/GameManager.h"
#include "game/workshop/ItemPanelCtr.h"

#include <vector>

namespace game {

namespace {

std::vector<eng::Ref<ItemPanelCtr>> FindSlots(const eng::ObjectRef& inputPanel) {
    std::vector<eng::Ref<ItemPanelCtr>> slots;
    if (!inputPanel) return slots;
    for (ItemPanelCtr* slot : inputPanel->GetComponentsInChildren<ItemPanelCtr>())
        slots.emplace_back(slot);
    return slots;
}

/// A slot is free when its flat-art holder has no child.
ItemPanelCtr* FirstFree(const std::vector<eng::Ref<ItemPanelCtr>>& slots) {
    for (const eng::Ref<ItemPanelCtr>& ref : slots) {
        ItemPanelCtr* slot = ref.Get();
        if (slot && slot->itemCtr && slot->itemCtr->model &&
            slot->itemCtr->model->transform().childCount() == 0)
            return slot;
    }
    return nullptr;
}

} // namespace

void GameManager::AddItem() {
    if (_itemPanelCtrs.empty()) _itemPanelCtrs = FindSlots(inputPanel);
    ItemPanelCtr* slot = FirstFree(_itemPanelCtrs);
    if (!slot) return;
    const PartType partType = DataManager::Instance()->RandomPatType();
    if (partType == PartType::None) return;
    slot->SetData(ItemPanelData{partType, 1});
    slot->SaveGrid();
}

bool GameManager::HasFreeSlot() const {
    // The same slots AddItem would search, without filling its cache.
    return _itemPanelCtrs.empty() ? FirstFree(FindSlots(inputPanel)) != nullptr
                                  : FirstFree(_itemPanelCtrs) != nullptr;
}

bool GameManager::CanAddItem() const {
    return HasFreeSlot() && !DataManager::Instance()->notMaxLvParts.empty();
}

} // namespace game
