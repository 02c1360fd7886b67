/*
 * Reads trigger volumes out of the scene as boxes. BoxOf converts one volume, and the other
 * functions choose which volumes go through it: those on one behaviour's object, with or without
 * the inactive ones, or those in the whole scene that carry the weapon's tag.
 */
#include "apps/common/SceneVolumes.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/TriggerVolume.h"
#include "game/run/GameEndCheck.h"

#include <algorithm>
#include <type_traits>
#include <variant>

namespace game {

VolumeBox BoxOf(const eng::TriggerVolume& volume) {
    VolumeBox box;
    // Centre and size stay in the object's local frame; its position, rotation and scale come in
    // only through this matrix.
    box.toWorld = volume.transform().localToWorldMatrix();
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            box.center = s.center;
            if constexpr (std::is_same_v<S, eng::Box>) {
                box.size = s.size;
            } else if constexpr (std::is_same_v<S, eng::Sphere>) {
                box.size = eng::Vec3(s.radius * 2.0f);
            } else {
                box.size = eng::Vec3(s.radius * 2.0f);
                // The height includes the round ends, so it counts for no less than the diameter:
                // radius 0.5, height 2 and axis 1 give (1, 2, 1), while height 0.6 gives a cube of
                // 1. The clamp keeps the index within the vector.
                box.size[std::clamp(s.axis, 0, 2)] = std::max(s.height, s.radius * 2.0f);
            }
        },
        volume.LocalShape());
    return box;
}

namespace {
std::vector<VolumeBox> BoxesOf(const eng::Behaviour& behaviour, bool liveOnly) {
    std::vector<eng::TriggerVolume*> volumes;
    behaviour.object().GetComponents(volumes);
    std::vector<VolumeBox> boxes;
    for (const eng::TriggerVolume* v : volumes)
        if (!liveOnly || v->isActiveAndEnabled()) boxes.push_back(BoxOf(*v));
    return boxes;
}
} // namespace

std::vector<VolumeBox> LiveBoxesOf(const eng::Behaviour& behaviour) {
    return BoxesOf(behaviour, true);
}

std::vector<VolumeBox> AllBoxesOf(const eng::Behaviour& behaviour) {
    return BoxesOf(behaviour, false);
}

std::vector<VolumeBox> BladeBoxes(const eng::Scene& scene) {
    std::vector<VolumeBox> boxes;
    for (const eng::TriggerVolume* volume : scene.FindObjectsOfType<eng::TriggerVolume>())
        if (volume->isActiveAndEnabled() && volume->object().CompareTag(GameEndCheck::kWeaponTag))
            boxes.push_back(BoxOf(*volume));
    return boxes;
}

} // namespace game
