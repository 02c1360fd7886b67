/*
 * Ties the strings used in scene and template files to C++ types, so a renamed string no longer
 * matches those files.
 */
#include "game/lawn/LawnTypes.h"

#include "engine/render/ShaderNames.h"
#include "game/lawn/DaoPianEarn.h"
#include "game/lawn/GrassCtr.h"

namespace game {

void RegisterLawnTypes(eng::TypeRegistry& types) {
    types.Register<GrassCtr>("GrassCtr");
    types.Register<DaoPianEarn>("DaoPianEarn");
    eng::AddShaderName(kGrassShaderName);
}

} // namespace game
