/*
 * Finds the point of a simplex of one to four points that lies closest to the origin, and cuts the
 * simplex down to the points that span it. GjkReduce picks the routine by point count; a
 * tetrahedron is solved through its faces as triangles, and a flat triangle through its edges as
 * segments. Both results matter: the point is returned, and the simplex is changed in place.
 */
#include "engine/physics/Gjk.h"

#include <cmath>

namespace eng {

namespace {

// t is where the origin projects onto ab: for (-1, 2, 0) and (3, 2, 0) it is 4 / 16 = 0.25, giving
// (0, 2, 0) with both points kept. Two equal points take t = 1 and leave one.
GjkPoint ReduceSegment(GjkSimplex& s) {
    const GjkPoint a = s.points[0];
    const GjkPoint b = s.points[1];
    const GjkPoint ab = b - a;
    const double len2 = glm::dot(ab, ab);
    const double t = len2 > 0.0 ? -glm::dot(a, ab) / len2 : 1.0;
    if (t <= 0.0) {
        s.count = 1;
        return a;
    }
    if (t >= 1.0) {
        s.points[0] = b;
        s.count = 1;
        return b;
    }
    return a + ab * t;
}

// Closest point of triangle abc to the origin, by Voronoi regions; reduces to the region's points.
GjkPoint ReduceTriangle(GjkSimplex& s) {
    const GjkPoint a = s.points[0], b = s.points[1], c = s.points[2];
    const GjkPoint ab = b - a, ac = c - a;
    const double d1 = glm::dot(ab, -a), d2 = glm::dot(ac, -a);
    if (d1 <= 0.0 && d2 <= 0.0) {
        s.count = 1;
        return a;
    }
    const double d3 = glm::dot(ab, -b), d4 = glm::dot(ac, -b);
    if (d3 >= 0.0 && d4 <= d3) {
        s.points[0] = b;
        s.count = 1;
        return b;
    }
    // vc, vb and va are the unscaled weights of c, b and a at the origin's projection; one that is
    // not positive puts the projection on or beyond the opposite edge.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
        s.count = 2;
        return a + ab * (d1 / (d1 - d3));
    }
    const double d5 = glm::dot(ab, -c), d6 = glm::dot(ac, -c);
    if (d6 >= 0.0 && d5 <= d6) {
        s.points[0] = c;
        s.count = 1;
        return c;
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
        s.points[1] = c;
        s.count = 2;
        return a + ac * (d2 / (d2 - d6));
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        s.points[0] = b;
        s.points[1] = c;
        s.count = 2;
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const double sum = va + vb + vc;
    // Written as a negation so that a NaN sum lands here too.
    if (!(sum > 0.0)) {
        // A degenerate (flat) triangle: its closest point lies on an edge.
        GjkSimplex best;
        GjkPoint bestPoint(0.0);
        double bestD = -1.0;
        const int edges[3][2] = {{0, 1}, {1, 2}, {0, 2}};
        for (const auto& e : edges) {
            GjkSimplex seg;
            seg.points[0] = s.points[e[0]];
            seg.points[1] = s.points[e[1]];
            seg.count = 2;
            const GjkPoint p = ReduceSegment(seg);
            const double d = glm::dot(p, p);
            if (bestD < 0.0 || d < bestD) {
                bestD = d;
                bestPoint = p;
                best = seg;
            }
        }
        s = best;
        return bestPoint;
    }
    const double v = vb / sum, w = vc / sum;
    return a + ab * v + ac * w;
}

GjkPoint ReduceTetrahedron(GjkSimplex& s, bool& inside) {
    const GjkPoint p[4] = {s.points[0], s.points[1], s.points[2], s.points[3]};
    // Each face with the vertex opposite to it.
    const int faces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
    bool anyOutside = false;
    double bestD = -1.0;
    GjkPoint bestPoint(0.0);
    GjkSimplex best;
    for (const auto& f : faces) {
        const GjkPoint a = p[f[0]], b = p[f[1]], c = p[f[2]], d = p[f[3]];
        const GjkPoint n = glm::cross(b - a, c - a);
        const double signOrigin = glm::dot(-a, n);
        const double signOpposite = glm::dot(d - a, n);
        // A flat tetrahedron has no inside: test all its faces.
        const bool flat = std::fabs(signOpposite) <= 1e-7 * (glm::length2(n) + 1e-30);
        // The origin is on the same side as the opposite vertex, so this face does not part them.
        // A product of zero passes too, so an origin lying on a face counts as inside.
        if (!flat && signOrigin * signOpposite >= 0.0) continue;
        anyOutside = true;
        GjkSimplex tri;
        tri.points[0] = a;
        tri.points[1] = b;
        tri.points[2] = c;
        tri.count = 3;
        const GjkPoint q = ReduceTriangle(tri);
        const double dist = glm::dot(q, q);
        if (bestD < 0.0 || dist < bestD) {
            bestD = dist;
            bestPoint = q;
            best = tri;
        }
    }
    if (!anyOutside) {
        inside = true;
        return GjkPoint(0.0);
    }
    // At most three points remain, so the count drops below four whenever inside stays false.
    s = best;
    return bestPoint;
}

} // namespace

// Only the four-point case can set inside. A smaller simplex that holds the origin returns a point
// at or near zero with inside false, so the flag alone does not tell that the origin was reached.
GjkPoint GjkReduce(GjkSimplex& simplex, bool& inside) {
    inside = false;
    switch (simplex.count) {
    case 1:
        return simplex.points[0];
    case 2:
        return ReduceSegment(simplex);
    case 3:
        return ReduceTriangle(simplex);
    default:
        return ReduceTetrahedron(simplex, inside);
    }
}

} // namespace eng
