/*
 * Looks up the current lawn number's colours once at start and writes them into the grass and
 * ground materials held by the config.
 */
#include "game/run/LawnLookCtr.h"

#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/data/LawnRules.h"
#include "game/data/Require.h"

namespace game {

void LawnLookCtr::Start() {
    GameConfig& config = RequireConfig();
    const std::optional<LawnLookData> look = LawnLook(config.lawnConfig, Progress().lawnNumber.value());
    // Without a look, both materials keep their present colours.
    if (!look) return;
    if (eng::Material* grass = config.grassConfig.grassMaterial.Get()) grass->color = look->grass;
    if (eng::Material* land = config.grassConfig.grassLandMaterial.Get()) land->color = look->land;
}

} // namespace game
