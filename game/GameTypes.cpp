/*
 * Gathers the five registration functions of the game's areas behind one call, all of them filling
 * the registry the caller passes.
 */
#include "game/GameTypes.h"

#include "game/data/DataTypes.h"
#include "game/lawn/LawnTypes.h"
#include "game/mower/MowerTypes.h"
#include "game/run/RunTypes.h"
#include "game/workshop/WorkshopTypes.h"

namespace game {

void RegisterGameTypes(eng::TypeRegistry& types) {
    RegisterDataTypes(types);
    RegisterRunTypes(types);
    RegisterLawnTypes(types);
    RegisterMowerTypes(types);
    RegisterWorkshopTypes(types);
}

} // namespace game
