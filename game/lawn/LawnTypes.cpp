#include "game/lawn/LawnTypes.h"

#include "game/lawn/DaoPianEarn.h"
#include "game/lawn/GrassCtr.h"

namespace game {

void RegisterLawnTypes(eng::TypeRegistry& types) {
    types.Register<GrassCtr>("GrassCtr");
    types.Register<DaoPianEarn>("DaoPianEarn");
}

} // namespace game
