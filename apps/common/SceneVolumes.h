// The trigger volumes the designer's pictures draw, read from the scene as boxes: a marker's, the
// checkpoint's, each blade's. Read only.
#pragma once

#include "engine/math/Math.h"

#include <vector>

namespace eng {
class Behaviour;
class Scene;
class TriggerVolume;
} // namespace eng

namespace game {

/// The box that holds a volume's shape: `center` and `size` in the frame `toWorld` maps from
/// (the volume's object's); a sphere or a capsule as the box round it.
struct VolumeBox {
    eng::Vec3 center{0.0f};
    eng::Vec3 size{0.0f};
    eng::Mat4 toWorld{1.0f};
};

VolumeBox BoxOf(const eng::TriggerVolume& volume);
/// The boxes of the volumes on `behaviour`'s object that are switched on.
std::vector<VolumeBox> LiveBoxesOf(const eng::Behaviour& behaviour);
/// The boxes of every volume on `behaviour`'s object, also while it is inactive (a turn marker
/// waiting for its turn).
std::vector<VolumeBox> AllBoxesOf(const eng::Behaviour& behaviour);
/// The blades' boxes: the volumes their copies carry under the weapon's tag, switched on.
std::vector<VolumeBox> BladeBoxes(const eng::Scene& scene);

} // namespace game
