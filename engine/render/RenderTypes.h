// Registration of the render module's behaviour types, so scene and template files can name them.
#pragma once

#include "engine/core/TypeRegistry.h"

namespace eng {

/// Registers "MeshRenderer", "SkinnedMeshRenderer", "ParticleBurst", "PositionConstraint" and
/// "ConstantMotion".
void RegisterRenderTypes(TypeRegistry& types);

} // namespace eng
