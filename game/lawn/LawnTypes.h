// Registration of the lawn's behaviour types, so scene and template files can name them, and of
// the shader name the grass materials carry.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace game {

/// The shader the grass materials name. Its program is the apps' (apps/common/GrassShader), which
/// they register with the renderer; the engine knows only that a material may name it.
inline constexpr const char* kGrassShaderName = "grass";

/// Registers "GrassManager", "GrassCtr" and "DaoPianEarn", and `kGrassShaderName` as a shader a
/// material may name.
void RegisterLawnTypes(eng::TypeRegistry& types);

} // namespace game
