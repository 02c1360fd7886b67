/*
 * Follows the saved levels of five part types and redraws a cell when its level changes. Start
 * hooks one listener per part to the shared progress store; each calls Show with the part's index,
 * which picks its name in kParts and its entry in _shown. Show sets the label, swaps the art and
 * pops the cell if it was showing another level. The destructor unhooks the listeners.
 */
#include "game/workshop/LevelsStrip.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/TextLabel.h"
#include "game/data/DataManager.h"
#include "game/data/Require.h"
#include "game/data/Words.h"
#include "game/foundation/ExtentionFun.h"

namespace game {

namespace {

constexpr std::array<PartType, 5> kParts{PartType::DaoPian, PartType::ZhiJia, PartType::LunTai,
                                         PartType::TuiJinQi, PartType::YinQing};

/// Puts `o` and everything below it on `layer` (the art's templates are drawn on the slots' layer).
void SetLayerBelow(eng::Object& o, std::uint8_t layer) {
    o.SetLayer(layer);
    const eng::Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        SetLayerBelow(t.GetChild(i).object(), layer);
}

} // namespace

std::string LevelsStrip::LevelText(std::int32_t lv) {
    return Text("level.label", {{"level", std::to_string(lv)}});
}

void LevelsStrip::Start() {
    const std::shared_ptr<DataManager>& store = DataManager::Shared();
    _store = store;
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        // A part type without a saved level gets no listener, and its entry in _shown stays -1.
        if (IntProperty* level = store->GetPartLvSav(kParts[i]))
            level->AddValueChangedWithTrigger([this, i](std::int32_t lv) { Show(i, lv); }, this);
    }
}

LevelsStrip::~LevelsStrip() {
    // The listeners hold `this`, so they must go before the strip does; if the store is gone,
    // nothing is left to unhook.
    if (std::shared_ptr<DataManager> store = _store.lock())
        for (PartType part : kParts)
            if (IntProperty* level = store->GetPartLvSav(part)) level->OnValueChanged.RemoveAll(this);
}

void LevelsStrip::Show(std::size_t index, std::int32_t lv) {
    const std::string name = EnumName(kParts[index]);
    eng::Transform* cell = transform().Find(name);
    if (!cell) {
        // Logged while the entry is still -1; storing the level keeps later changes from repeating
        // the error.
        if (_shown[index] == -1) eng::Log::Error("levels strip: no cell named " + name);
        _shown[index] = lv;
        return;
    }
    if (auto* label = cell->object().GetComponentInChildren<eng::TextLabel>(true))
        label->SetText(LevelText(lv));
    if (eng::Transform* icon = cell->Find("Icon")) {
        ExtentionFun::ClearAllChild(*icon);
        const GameConfig::InputItemData* item = RequireConfig().inputCtrConfig.GetItem(kParts[index]);
        // The level indexes dataLis: with four entries, 0 to 3 can have art, and any other level
        // leaves the icon empty.
        eng::Object* art = item && lv >= 0 && lv < static_cast<std::int32_t>(item->_data.dataLis.size())
                               ? item->_data.GetTemplate(lv)
                               : nullptr;
        if (art) {
            eng::Object& copy = scene().Instantiate(*art, icon);
            ExtentionFun::Reset(copy.transform());
            SetLayerBelow(copy, object().layer());
            // The cell's own label says the level, in a size that reads on a small phone.
            if (eng::Transform* digit = copy.transform().Find("Lv")) digit->object().SetActive(false);
        }
    }
    // Compared before _shown is overwritten: -1 to 2 is a first showing and stays still, 2 to 3
    // pops.
    const bool upgraded = _shown[index] != -1 && _shown[index] != lv;
    _shown[index] = lv;
    if (!upgraded) return;
    const GameConfig::LevelsStripConfig& pop = RequireConfig().levelsStripConfig;
    eng::TweenSystem& tweens = RequireTweens();
    // An earlier pop may still be running, so it is rewound before the next starts.
    tweens.Rewind(cell->object());
    cell->SetLocalScale(eng::Vec3(1.0f));
    tweens.Scale(cell->object(), 1.0f, pop.popDur).From(pop.popScale).SetEase(eng::Ease::OutBack);
}

} // namespace game
