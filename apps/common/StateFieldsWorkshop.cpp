// The state's fields of the workshop: the buy button, the money display, the hints and refusals,
// the slots and the trash.
#include "apps/common/StateFields.h"
#include "engine/core/Runtime.h"
#include "engine/settings/CopyExchange.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLabel3D.h"
#include "game/run/GameManager.h"
#include "game/workshop/AssetNum.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/LevelsStrip.h"
#include "game/workshop/ProgressCopyCtr.h"
#include "game/workshop/RefusalView.h"
#include "game/workshop/Trashcan.h"
#include "game/workshop/WelcomeBack.h"

#include <string>

namespace game {

using nlohmann::json;

namespace {

std::string TextOf(eng::Object* o) {
    if (!o) return "";
    if (auto* l = o->GetComponentInChildren<eng::TextLabel>(true)) return l->text();
    if (auto* l = o->GetComponentInChildren<eng::TextLabel3D>(true)) return l->text();
    return "";
}

} // namespace

void WriteWorkshopHud(const StateSources& from, json& s) {
    if (BuyBtn* buy = BuyBtn::Instance()) {
        s["price"] = Round6(buy->cost);
        s["priceText"] = TextOf(&buy->object());
        eng::Button* btn = buy->object().GetComponent<eng::Button>();
        s["buyInteractable"] = btn && btn->interactable();
        s["priceFill"] = Round6(buy->fillShare());
    }
    // The first-time hint shown now: null, "tap", "buy", "upgrade" or "merge".
    s["hint"] = nullptr;
    if (const auto* hints = HintCtr::Current())
        if (const auto name = HintName(hints->current())) s["hint"] = std::string(*name);
    // Why the last drop was refused, while it shows: null or the words.
    s["refusal"] = nullptr;
    if (const auto* refusal = RefusalView::Current(); refusal && !refusal->shown().empty())
        s["refusal"] = refusal->shown();
    // The welcome back's offer while its panel waits: null or the money offered.
    s["away"] = nullptr;
    if (const auto* welcome = from.runtime.scene().FindObjectOfType<WelcomeBack>())
        if (const std::optional<std::int32_t> offer = welcome->offered()) s["away"] = *offer;
    if (auto* money = from.runtime.scene().FindObjectOfType<AssetNum>())
        s["moneyText"] = TextOf(&money->object());
    // The levels strip as it reads, in part-type order (null without a strip).
    s["levelsShown"] = nullptr;
    if (auto* strip = from.runtime.scene().FindObjectOfType<LevelsStrip>()) {
        json shown = json::array();
        for (std::int32_t lv : strip->shown())
            shown.push_back(lv);
        s["levelsShown"] = shown;
    }
    // Only where the device offers copies of the progress (the browser): null while the settings
    // panel is closed, else its note's words and whether a copy waits for a yes or no.
    if (from.runtime.Service<eng::CopyExchange>()) {
        s["copy"] = nullptr;
        if (const auto* copies = from.runtime.scene().FindObjectOfType<ProgressCopyCtr>())
            s["copy"] = {{"note", copies->noteText()}, {"asking", copies->asking()}};
    }
}

void WriteWorkshopSlots(const StateSources& from, json& s) {
    json slots = json::array();
    json shown = json::array();
    json dragging = nullptr;
    if (GameManager* gm = from.manager; gm && gm->inputPanel) {
        for (ItemPanelCtr* slot : gm->inputPanel->GetComponentsInChildren<ItemPanelCtr>(true)) {
            if (slot->gestureActive()) dragging = slots.size();
            slots.push_back({{"partType", std::string(EnumName(slot->itemPanelData.partType))},
                             {"lv", slot->itemPanelData.lv}});
            shown.push_back(slot->partShown());
        }
    }
    s["slots"] = slots;
    s["dragging"] = dragging;
    s["slotsShown"] = shown;
    if (Trashcan* trash = Trashcan::Instance()) {
        s["trashText"] = trash->_countText ? trash->_countText->text() : "";
        s["trashHover"] = trash->icon2 && trash->icon2->activeSelf();
    }
}

} // namespace game
