// Registration of the mower's behaviour types, so scene and template files can name them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

/// Registers "DaoPianCtr", "ZhiJiaCtr", "LunZiCtr", "TuiJinQiCtr", "CarModelCtr", "WeaponCenter"
/// and "UVscroll".
void RegisterMowerTypes(eng::TypeRegistry& types);

} // namespace game
