// Where a ray meets an axis-aligned box: the slab test, for picking what lies under a pointer.
#pragma once

#include "engine/math/Math.h"

#include <optional>

namespace eng {

/// The distance along `ray` (in units of its direction's length) at which it enters `box`, or
/// nothing when it misses the box, the box lies behind the ray's origin, or the origin is inside
/// it. A flat box (zero size along an axis) is hit on its face; a value that is not a number
/// misses.
std::optional<float> RayEntersBox(const Ray& ray, const Aabb& box);

} // namespace eng
