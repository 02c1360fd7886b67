// Proximity of two convex sets given only by their support points (GJK). Used for every overlap
// that has no simple closed form, and for sweeps, whose swept sets are convex hulls of a shape at
// two poses. The sets give their points in floats; the search works in doubles, because the
// simplex of a long thin set (a marker tens of units long and a fraction of one thick, swept over
// a step) is a sliver whose closest point floats cannot place: the search then stalls short of
// the origin and calls a crossing a miss.
#pragma once

#include "engine/math/Math.h"

#include <algorithm>

namespace eng {

/// A point of the search, in doubles.
using GjkPoint = glm::dvec3;

/// Up to four points of the Minkowski difference.
struct GjkSimplex {
    GjkPoint points[4] = {GjkPoint(0.0), GjkPoint(0.0), GjkPoint(0.0), GjkPoint(0.0)};
    int count = 0;
};

/// Replaces `simplex` by its smallest face that holds its point closest to the origin and returns
/// that point. Sets `inside` when a full tetrahedron holds the origin.
GjkPoint GjkReduce(GjkSimplex& simplex, bool& inside);

/// Whether the distance between convex sets `a` and `b` is at most `margin` (>= 0). Each set
/// offers `Vec3 Support(const Vec3& direction) const` and `Vec3 AnyPoint() const`.
template <class A, class B> bool GjkWithin(const A& a, const B& b, float margin) {
    constexpr int kMaxIterations = 64;
    const double margin2 = static_cast<double>(margin) * margin;
    GjkSimplex simplex;
    // The difference of two floats is exact in doubles, however far from the origin they lie.
    GjkPoint v = GjkPoint(a.AnyPoint()) - GjkPoint(b.AnyPoint());
    double scale2 = glm::dot(v, v);
    for (int i = 0; i < kMaxIterations; ++i) {
        const double vv = glm::dot(v, v);
        if (vv <= margin2) return true;
        const Vec3 d(v);
        const GjkPoint w = GjkPoint(a.Support(-d)) - GjkPoint(b.Support(d));
        scale2 = std::max(scale2, glm::dot(w, w));
        const double vw = glm::dot(v, w);
        // A separating plane farther than the margin: the sets are apart.
        if (vw > 0.0 && vw * vw > vv * margin2) return false;
        // No more progress: |v| is the distance up to rounding.
        if (vv - vw <= 1e-6 * vv) return vv <= margin2 + 1e-10 * scale2;
        simplex.points[simplex.count++] = w;
        bool inside = false;
        v = GjkReduce(simplex, inside);
        if (inside || glm::dot(v, v) <= 1e-12 * scale2) return true;
    }
    return glm::dot(v, v) <= margin2 + 1e-8 * scale2;
}

} // namespace eng
