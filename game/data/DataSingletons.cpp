/*
 * Forwards one reset call to the three game-data singletons, the progress stores first and the
 * configuration last.
 */
#include "game/data/DataSingletons.h"

#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/data/SaveCtr.h"

namespace game {

void ClearDataSingletons() {
    DataManager::Clear();
    SaveCtr::Clear();
    GameConfig::Clear();
}

} // namespace game
