#include "game/workshop/InputPanelCtr.h"

#include "engine/core/Object.h"
#include "game/data/DataManager.h"
#include "game/workshop/ItemPanelCtr.h"

namespace game {

std::vector<ItemPanelCtr*> InputPanelCtr::Slots() const {
    return object().GetComponentsInChildren<ItemPanelCtr>(true);
}

void InputPanelCtr::SaveGrid() const {
    std::vector<ItemPanelData> parts;
    for (const ItemPanelCtr* slot : Slots())
        parts.push_back(slot->itemPanelData);
    DataManager::Instance()->SaveWorkshop(std::move(parts));
}

void InputPanelCtr::Start() {
    const std::vector<ItemPanelCtr*> slots = Slots();
    const std::vector<ItemPanelData> saved = DataManager::Instance()->LoadWorkshop(slots.size());
    if (saved.empty()) return; // nothing saved yet: the designer's slots stand as they are
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i]->itemPanelData = i < saved.size() ? saved[i] : ItemPanelData{};
        slots[i]->Refresh();
    }
    if (saved.size() != slots.size()) SaveGrid(); // a grid of another size is saved as this one
}

} // namespace game
