// Proximity of two convex sets given only by their support points (GJK). Used for every overlap
// that has no simple closed form, and for sweeps, whose swept sets are convex hulls of a shape at
// two poses.
#pragma once

#include "engine/math/Math.h"

#include <algorithm>

namespace eng {

/// Up to four points of the Minkowski difference.
struct GjkSimplex {
    Vec3 points[4] = {Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)};
    int count = 0;
};

/// Replaces `simplex` by its smallest face that holds its point closest to the origin and returns
/// that point. Sets `inside` when a full tetrahedron holds the origin.
Vec3 GjkReduce(GjkSimplex& simplex, bool& inside);

/// Whether the distance between convex sets `a` and `b` is at most `margin` (>= 0). Each set
/// offers `Vec3 Support(const Vec3& direction) const` and `Vec3 AnyPoint() const`.
template <class A, class B> bool GjkWithin(const A& a, const B& b, float margin) {
    constexpr int kMaxIterations = 64;
    const float margin2 = margin * margin;
    GjkSimplex simplex;
    Vec3 v = a.AnyPoint() - b.AnyPoint();
    float scale2 = glm::dot(v, v);
    for (int i = 0; i < kMaxIterations; ++i) {
        const float vv = glm::dot(v, v);
        if (vv <= margin2) return true;
        const Vec3 w = a.Support(-v) - b.Support(v);
        scale2 = std::max(scale2, glm::dot(w, w));
        const float vw = glm::dot(v, w);
        // A separating plane farther than the margin: the sets are apart.
        if (vw > 0.0f && vw * vw > vv * margin2) return false;
        // No more progress: |v| is the distance up to rounding.
        if (vv - vw <= 1e-6f * vv) return vv <= margin2 + 1e-10f * scale2;
        simplex.points[simplex.count++] = w;
        bool inside = false;
        v = GjkReduce(simplex, inside);
        if (inside || glm::dot(v, v) <= 1e-12f * scale2) return true;
    }
    return glm::dot(v, v) <= margin2 + 1e-8f * scale2;
}

} // namespace eng
