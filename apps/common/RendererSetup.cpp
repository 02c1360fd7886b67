#include "apps/common/RendererSetup.h"

#include "apps/common/GrassShader.h"
#include "game/run/GameManager.h"

namespace game {

bool PrepareRenderer(eng::GlRenderer& renderer) {
    const bool ok = renderer.RegisterInstancedShader(GrassShader());
    // The scene's vignette and boost profile, the same picture on every platform.
    if (GameManager* gm = GameManager::Instance()) renderer.SetPostProcessProfile(gm->volumeProfile.shared());
    return ok;
}

} // namespace game
