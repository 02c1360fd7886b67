/*
 * Feeds blade positions to the grass material through five fixed slots. Start picks up the
 * material and the mounts, Update rewrites every slot each frame, and OnDisable parks them all.
 * Slot, property id and marker share one index, so the order of the mounts matters.
 */
#include "game/mower/WeaponCenter.h"

#include "engine/core/Object.h"
#include "engine/render/ShaderProperty.h"
#include "game/data/GameConfig.h"
#include "game/mower/DaoPianCtr.h"

namespace game {

const int WeaponCenter::kPositionIds[5] = {eng::PropertyToId("_position"), eng::PropertyToId("_position1"),
                                           eng::PropertyToId("_position2"), eng::PropertyToId("_position3"),
                                           eng::PropertyToId("_position4")};

namespace {
// The grass shader's marker per mount: mount 2 carries 0, the others 1.
constexpr float kMarkers[5] = {0.0f, 1.0f, 0.0f, 1.0f, 1.0f};
} // namespace

void WeaponCenter::Start() {
    if (GameConfig* config = GameConfig::Instance()) material = config->grassConfig.grassMaterial;
    _daoPianCtrs.clear();
    // Collected once, so mounts added later are not sent.
    for (DaoPianCtr* ctr : object().GetComponentsInChildren<DaoPianCtr>(true))
        _daoPianCtrs.emplace_back(ctr);
}

void WeaponCenter::Update() {
    if (_daoPianCtrs.size() < 5) return;
    eng::Material* m = material.Get();
    if (!m) return;
    const eng::Vec4 parked(_inActivePos, 0.0f);
    for (std::size_t k = 0; k < 5; ++k) {
        const DaoPianCtr* ctr = _daoPianCtrs[k].Get();
        // Mount 0 is sent shown or not; a mount that was destroyed is parked like a hidden one.
        const bool send = ctr && (k == 0 || ctr->object().activeInHierarchy());
        if (!send) {
            m->SetVector(kPositionIds[k], parked);
            continue;
        }
        const eng::Vec3 p = ctr->transform().position();
        // Height is dropped and z moves to the second place: mount 1 at (3, 0.5, 7) is sent as (3,
        // 7, 1, 0).
        m->SetVector(kPositionIds[k], eng::Vec4(p.x, p.z, kMarkers[k], 0.0f));
    }
}

void WeaponCenter::OnDisable() {
    eng::Material* m = material.Get();
    if (!m) return;
    // The material outlives this component, so without parking the grass would keep reading the
    // last blade positions.
    for (int id : kPositionIds)
        m->SetVector(id, eng::Vec4(_inActivePos, 0.0f));
}

} // namespace game
