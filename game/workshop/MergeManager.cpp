/*
 * Writes part types and levels straight into the slots' data and redraws them, without going
 * through a merge. Each tool first collects the slots again, so it works on the hierarchy as it
 * stands now. The two fill tools then write slot by slot through one bounds-checked helper and
 * save the grid once at the end.
 */
#include "game/workshop/MergeManager.h"

#include "engine/core/Object.h"
#include "game/data/DataManager.h"
#include "game/foundation/ExtentionFun.h"
#include "game/workshop/ItemPanelCtr.h"

namespace game {

void MergeManager::RefreshSlots() {
    _inputPanelCtrs = object().GetComponentsInChildren<ItemPanelCtr>();
}

void MergeManager::Fill(std::size_t index, PartType partType, std::int32_t lv) {
    if (index >= _inputPanelCtrs.size()) return;
    ItemPanelCtr& slot = *_inputPanelCtrs[index];
    slot.itemPanelData.partType = partType;
    slot.itemPanelData.lv = lv;
    slot.Refresh();
}

void MergeManager::SaveGrid() const {
    // The first slot does the saving for the manager; without slots nothing is saved.
    if (!_inputPanelCtrs.empty()) _inputPanelCtrs.front()->SaveGrid();
}

void MergeManager::ShowAllMergeItem(std::int32_t count) {
    SaveCtr::Step step;
    RefreshSlots();
    // The index runs on across types: with a count of 3, the second type starts at slot 3.
    std::size_t index = 0;
    DataManager::ForEachEnums<PartType>([&](PartType t) {
        if (t == PartType::None) return;
        for (std::int32_t lv = 1; lv <= count; ++lv)
            Fill(index++, t, lv);
    });
    SaveGrid();
}

void MergeManager::ShowLineMergeItem(std::int32_t line, PartType partType) {
    SaveCtr::Step step;
    RefreshSlots();
    // A negative line leaves before the cast to an unsigned index, and without saving.
    if (line < 0) return;
    for (std::int32_t i = 0; i < 5; ++i)
        Fill(static_cast<std::size_t>(line) * 5 + static_cast<std::size_t>(i), partType, i);
    SaveGrid();
}

void MergeManager::ClearModele3D() {
    RefreshSlots();
    for (ItemPanelCtr* slot : _inputPanelCtrs)
        if (slot->itemCtr && slot->itemCtr->model3D)
            ExtentionFun::ClearAllChild(slot->itemCtr->model3D->transform());
}

} // namespace game
