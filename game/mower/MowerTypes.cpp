// The mower's part models and the blade centre the grass shader reads.
#include "game/mower/MowerTypes.h"

#include "game/mower/CarModelCtr.h"
#include "game/mower/DaoPianCtr.h"
#include "game/mower/LunZiCtr.h"
#include "game/mower/TuiJinQiCtr.h"
#include "game/mower/UVscroll.h"
#include "game/mower/WeaponCenter.h"
#include "game/mower/ZhiJiaCtr.h"

namespace game {

void RegisterMowerTypes(eng::TypeRegistry& types) {
    types.Register<DaoPianCtr>("DaoPianCtr");
    types.Register<ZhiJiaCtr>("ZhiJiaCtr");
    types.Register<LunZiCtr>("LunZiCtr");
    types.Register<TuiJinQiCtr>("TuiJinQiCtr");
    types.Register<CarModelCtr>("CarModelCtr");
    types.Register<WeaponCenter>("WeaponCenter");
    types.Register<UVscroll>("UVscroll");
}

} // namespace game
