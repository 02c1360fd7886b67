/*
 * Fills the caller's type registry with one entry per component class, pairing the C++ type given
 * as template argument with a string key. The function keeps no state of its own and makes no
 * components; it only adds to the registry it is handed. The compiler does not compare the two
 * halves of a pair, so a mistyped key still builds and shows up only when data asks for the name.
 */
#include "game/workshop/WorkshopTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/foundation/ShowChildCount.h"
#include "game/workshop/AssetNum.h"
#include "game/workshop/ButtonAction.h"
#include "game/workshop/BuyBtn.h"
#include "game/workshop/GoalView.h"
#include "game/workshop/HintCtr.h"
#include "game/workshop/InputPanelCtr.h"
#include "game/workshop/ItemCtr.h"
#include "game/workshop/ItemPanelCtr.h"
#include "game/workshop/LayOutTool.h"
#include "game/workshop/LevelsStrip.h"
#include "game/workshop/MergeManager.h"
#include "game/workshop/NewLawnCtr.h"
#include "game/workshop/OnSelectState.h"
#include "game/workshop/ProgressBar3D.h"
#include "game/workshop/ProgressCopyCtr.h"
#include "game/workshop/RefusalView.h"
#include "game/workshop/SaveNoticeView.h"
#include "game/workshop/SettingsPanel.h"
#include "game/workshop/Trashcan.h"
#include "game/workshop/WelcomeBack.h"

namespace game {

void RegisterWorkshopTypes(eng::TypeRegistry& types) {
    // The key is what data files spell out, so renaming the C++ class can leave the string as it
    // is, while changing the string breaks the files that use it.
    types.Register<ItemCtr>("ItemCtr");
    types.Register<ItemPanelCtr>("ItemPanelCtr");
    types.Register<InputPanelCtr>("InputPanelCtr");
    types.Register<Trashcan>("Trashcan");
    types.Register<OnSelectState>("OnSelectState");
    types.Register<MergeManager>("MergeManager");
    types.Register<BuyBtn>("BuyBtn");
    types.Register<AssetNum>("AssetNum");
    types.Register<ButtonAction>("ButtonAction");
    types.Register<ProgressBar3D>("ProgressBar3D");
    types.Register<LayOutTool>("LayOutTool");
    // The one class here whose header lives in game/foundation.
    types.Register<ShowChildCount>("ShowChildCount");
    types.Register<SaveNoticeView>("SaveNoticeView");
    types.Register<GoalView>("GoalView");
    types.Register<WelcomeBack>("WelcomeBack");
    types.Register<LevelsStrip>("LevelsStrip");
    types.Register<NewLawnCtr>("NewLawnCtr");
    types.Register<HintCtr>("HintCtr");
    types.Register<RefusalView>("RefusalView");
    types.Register<SettingsPanel>("SettingsPanel");
    types.Register<ProgressCopyCtr>("ProgressCopyCtr");
}

} // namespace game
