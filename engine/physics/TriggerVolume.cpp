/*
 * Ties a volume to the physics system while it is enabled: enabling registers it, disabling
 * unregisters it, and in between RefreshShape passes on edited shape fields. Each of these looks
 * the system up afresh and does nothing when the runtime has none.
 */
#include "engine/physics/TriggerVolume.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

void TriggerVolume::Fields(FieldVisitor& v) {
    Field(v, "shape", shape);
    Field(v, "center", center);
    Field(v, "size", size);
    Field(v, "radius", radius);
    Field(v, "height", height);
    Field(v, "axis", axis);
    Field(v, "pickable", pickable);
    Field(v, "triggers", triggers);
    Field(v, "contactLayers", contactLayers);
}

Shape TriggerVolume::LocalShape() const {
    switch (shape) {
    case VolumeShape::Sphere:
        return Sphere{center, radius};
    case VolumeShape::Capsule:
        return Capsule{center, radius, height, axis};
    case VolumeShape::Box:
        break;
    }
    // Placed after the switch so that a value outside the enum also yields a box and the function
    // always returns.
    return Box{center, size};
}

void TriggerVolume::RefreshShape() {
    // The null id refers to no volume in a physics world, so there is no shape to refresh.
    if (_id.IsNull()) return;
    if (auto* s = scene().runtime().Service<PhysicsSystem>()) s->RefreshShape(*this);
}

PhysicsBody* TriggerVolume::body() const {
    return object().GetComponentInParent<PhysicsBody>();
}

void TriggerVolume::OnEnable() {
    if (auto* s = scene().runtime().Service<PhysicsSystem>()) s->Register(*this);
}

void TriggerVolume::OnDisable() {
    if (auto* s = scene().runtime().Service<PhysicsSystem>()) s->Unregister(*this);
}

PhysicsBody* FindFirstBody(Object& object) {
    return object.GetComponentInChildren<PhysicsBody>(true);
}

} // namespace eng
