// Keeps an object at another object's world position (plus a world offset) without being its
// child, so it does not inherit the target's rotation or scale. Used where a part must ride on the
// end of a stretched piece without being stretched itself.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace eng {

class PositionConstraint final : public Behaviour {
public:
    ObjectRef target;  ///< the object followed; nothing happens while it is empty
    Vec3 offset{0.0f}; ///< added to the target's world position, world units

    void Fields(FieldVisitor& v) override;

    /// Moves the object to the target now (also done when enabled and every frame).
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
};

} // namespace eng
