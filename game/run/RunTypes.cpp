/*
 * Binds each run-control class to the string that scene and template data use for it, through the
 * one registry passed in, and keeps no state of its own.
 */
#include "game/run/RunTypes.h"

#include "game/run/ClickSpeedScale.h"
#include "game/run/CustomLockCameraY.h"
#include "game/run/DoolTrackPathCtr.h"
#include "game/run/GameEndCheck.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/LawnLookCtr.h"
#include "game/run/MoneyLabelFade.h"
#include "game/run/PlayerCheckPoint.h"
#include "game/run/PlayerCtr.h"
#include "game/run/Postion2Name.h"
#include "game/run/TurnTriggerCtr.h"

namespace game {

// Each string repeats its class name letter for letter, "Postion2Name" and "DoolTrackPathCtr"
// included. Data finds a class through that string, so renaming a class must leave its string
// alone.
void RegisterRunTypes(eng::TypeRegistry& types) {
    types.Register<GameManager>("GameManager");
    types.Register<LawnLookCtr>("LawnLookCtr");
    types.Register<PlayerCtr>("PlayerCtr");
    types.Register<PlayerCheckPoint>("PlayerCheckPoint");
    types.Register<DoolTrackPathCtr>("DoolTrackPathCtr");
    types.Register<Postion2Name>("Postion2Name");
    types.Register<TurnTriggerCtr>("TurnTriggerCtr");
    types.Register<GameEndCheck>("GameEndCheck");
    types.Register<ClickSpeedScale>("ClickSpeedScale");
    types.Register<CustomLockCameraY>("CustomLockCameraY");
    types.Register<GrassManager>("GrassManager");
    types.Register<MoneyLabelFade>("MoneyLabelFade");
}

} // namespace game
