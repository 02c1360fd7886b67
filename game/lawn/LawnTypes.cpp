#include "game/lawn/LawnTypes.h"

#include "game/lawn/DaoPianEarn.h"
#include "game/lawn/GrassCtr.h"
#include "game/lawn/GrassManager.h"

namespace game {

void RegisterLawnTypes(eng::TypeRegistry& types) {
    types.Register<GrassManager>("GrassManager");
    types.Register<GrassCtr>("GrassCtr");
    types.Register<DaoPianEarn>("DaoPianEarn");
}

} // namespace game
