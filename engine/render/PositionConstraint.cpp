#include "engine/render/PositionConstraint.h"

#include "engine/core/Object.h"

namespace eng {

void PositionConstraint::Fields(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "offset", offset);
}

void PositionConstraint::Apply() {
    const Object* t = target.Get();
    if (!t) return;
    const Vec3 goal = t->transform().position() + offset;
    // Setting an unchanged position would still mark the hierarchy below as moved.
    if (transform().position() != goal) transform().SetPosition(goal);
}

} // namespace eng
