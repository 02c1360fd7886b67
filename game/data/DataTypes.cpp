/*
 * Binds each behaviour class to the literal name under which data refers to it.
 */
#include "game/data/DataTypes.h"

#include "game/data/PartLvInfo.h"
#include "game/data/TextKey.h"

namespace game {

void RegisterDataTypes(eng::TypeRegistry& types) {
    types.Register<PartLvInfo>("PartLvInfo");
    types.Register<TextKey>("TextKey");
}

} // namespace game
