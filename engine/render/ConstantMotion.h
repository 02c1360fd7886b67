// Moves an object at a constant world velocity while it is active, starting over from wherever it
// is placed when activated: floating labels, drifting bits.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace eng {

class ConstantMotion final : public Behaviour {
public:
    Vec3 velocity{0.0f, 1.0f, 0.0f}; ///< world units per second
    bool unscaledTime = false;       ///< count real seconds instead of game seconds

    void Fields(FieldVisitor& v) override;

protected:
    void Update() override;
};

} // namespace eng
