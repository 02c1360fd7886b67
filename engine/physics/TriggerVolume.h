// A trigger volume on a scene object: a box, sphere or capsule placed by the object's transform
// (rotation and scale included). It reports the beginning of contacts with other volumes, and,
// when `pickable`, it is a hit volume that pointer rays can hit.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Shape.h"
#include "engine/physics/VolumeId.h"

namespace eng {

class PhysicsBody;
class PhysicsSystem;

enum class VolumeShape : std::int32_t { Box, Sphere, Capsule };

inline const std::vector<std::string_view>& EnumNames(VolumeShape) {
    static const std::vector<std::string_view> names{"Box", "Sphere", "Capsule"};
    return names;
}

class TriggerVolume final : public Behaviour {
public:
    VolumeShape shape = VolumeShape::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};       ///< box
    float radius = 0.5f;   ///< sphere and capsule
    float height = 2.0f;   ///< capsule, end to end
    std::int32_t axis = 1; ///< capsule: 0 = x, 1 = y, 2 = z
    bool pickable = false; ///< pointer rays can hit it
    /// Reports contacts with other volumes. A hit volume that only pointer rays need (a slot, a
    /// button) turns this off, so moving it with its interface costs no contact tests.
    bool triggers = true;
    /// The layers whose volumes this one reports contacts with (bit n for layer n; all by
    /// default); the volume's own layer is its object's.
    std::int32_t contactLayers = -1;

    void Fields(FieldVisitor& v) override;

    /// The shape in the object's local frame.
    Shape LocalShape() const;
    /// The physics body this volume belongs to (on its object or above it), or nullptr.
    PhysicsBody* body() const;
    VolumeId id() const { return _id; }
    /// Applies shape fields edited while the volume is enabled.
    void RefreshShape();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    VolumeId _id;
    std::int32_t _pendingSlot = -1; ///< its entry in the system's list of volumes to add
    bool _inHitWorld = false;       ///< held by the system's pick-only world
    bool _teleported = false;
    std::uint64_t _placedInStep = 0; ///< the step during which it was last placed (0: never)
};

} // namespace eng
