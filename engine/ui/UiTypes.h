// Registration of the interface module's behaviour types, so scene and template files can name them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace eng {

/// Registers "Button", "TextLabel" and "TextLabel3D".
void RegisterUiTypes(TypeRegistry& types);

} // namespace eng
