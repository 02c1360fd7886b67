/*
 * Binds the name "PartLvInfo" to its class in the caller's registry.
 */
#include "game/data/DataTypes.h"

#include "game/data/PartLvInfo.h"

namespace game {

void RegisterDataTypes(eng::TypeRegistry& types) {
    types.Register<PartLvInfo>("PartLvInfo");
}

} // namespace game
