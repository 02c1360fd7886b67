#include "engine/math/RayBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

std::optional<float> RayEntersBox(const Ray& ray, const Aabb& box) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        const float lo = box.min[axis], hi = box.max[axis];
        if (!std::isfinite(o) || !std::isfinite(d) || !std::isfinite(lo) || !std::isfinite(hi) || lo > hi)
            return std::nullopt;
        if (d == 0.0f) {
            // Parallel to this slab: inside it all along, or never.
            if (o < lo || o > hi) return std::nullopt;
            continue;
        }
        float t0 = (lo - o) / d, t1 = (hi - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    // Behind the origin, or around it (the ray starts inside: nothing lies "under" it).
    if (enter < 0.0f) return std::nullopt;
    return enter;
}

} // namespace eng
