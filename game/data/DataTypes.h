// Registration of the game-data behaviour types, so scene and template files can name them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

/// Registers "PartLvInfo" and "TextKey".
void RegisterDataTypes(eng::TypeRegistry& types);

} // namespace game
