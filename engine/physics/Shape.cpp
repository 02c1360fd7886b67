/*
 * Checks a shape's numbers by visiting the variant with one test per alternative, and throws if
 * the test fails, leaving the shape unchanged.
 */
#include "engine/physics/Shape.h"

#include <cmath>
#include <stdexcept>

namespace eng {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool FiniteNonNegative(float f) {
    // Infinity would pass the comparison alone; zero passes both, so flat boxes are accepted.
    return std::isfinite(f) && f >= 0.0f;
}
} // namespace

void ValidateShape(const Shape& shape) {
    const bool ok = std::visit(
        [](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Box>) {
                return Finite(s.center) && FiniteNonNegative(s.size.x) && FiniteNonNegative(s.size.y) &&
                       FiniteNonNegative(s.size.z);
            } else if constexpr (std::is_same_v<T, Sphere>) {
                return Finite(s.center) && FiniteNonNegative(s.radius);
            } else {
                // Height may be below twice the radius: at unit scale, radius 0.5 and height 0.4
                // give Pose max(0, 0.2 - 0.5) = 0, a sphere.
                return Finite(s.center) && FiniteNonNegative(s.radius) && FiniteNonNegative(s.height) &&
                       s.axis >= 0 && s.axis <= 2;
            }
        },
        shape);
    if (!ok) throw std::invalid_argument("shape: sizes must be finite and >= 0, capsule axis 0, 1 or 2");
}

} // namespace eng
