// Tells the grass shader where the blades are: every frame the horizontal world positions of the
// mower's five blade mounts go into five vectors of the shared grass material, with a marker
// saying whether the mount is shown; hidden mounts are parked far outside the lawn.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Refs.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "game/mower/DaoPianCtr.h"

#include <vector>

namespace game {

class WeaponCenter final : public eng::Behaviour {
public:
    /// The blade mounts found below this object when it started, in hierarchy order.
    std::vector<eng::Ref<DaoPianCtr>> _daoPianCtrs;

    /// Shader property ids of "_position" and "_position1" to "_position4".
    static const int kPositionIds[5];

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    eng::AssetRef<eng::Material> material; ///< the grass material of the configuration
    eng::Vec3 _inActivePos{-100.0f, -100.0f, -1.0f};
};

} // namespace game
