// Registration of the lawn's behaviour types, so scene and template files can name them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

/// Registers "GrassManager", "GrassCtr" and "DaoPianEarn".
void RegisterLawnTypes(eng::TypeRegistry& types);

} // namespace game
