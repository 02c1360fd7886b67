// Registration of the run-control behaviour types, so scene and template files can name them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

/// Registers "GameManager", "PlayerCtr", "PlayerCheckPoint", "DoolTrackPathCtr", "Postion2Name",
/// "TurnTriggerCtr", "GameEndCheck", "ClickSpeedScale", "CustomLockCameraY", "GrassManager" and
/// "MoneyLabelFade".
void RegisterRunTypes(eng::TypeRegistry& types);

} // namespace game
