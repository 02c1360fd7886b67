#include "engine/physics/Overlap.h"

#include "engine/math/PortableMath.h"
#include "engine/physics/Gjk.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using Core = PosedShape::Core;

constexpr float kTinyEdge2 = 1e-24f; // squared length below which an edge counts as none

// Squared distance between segments p1q1 and p2q2 (either may be a point).
float SegmentSegmentDistance2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kTiny = 1e-20f;
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) return glm::dot(r, r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return glm::length2((p1 + d1 * s) - (p2 + d2 * t));
}

void Ends(const PosedShape& s, Vec3& p, Vec3& q) {
    if (s.core == Core::Segment) {
        p = s.center - s.axes[0];
        q = s.center + s.axes[0];
    } else {
        p = q = s.center;
    }
}

// The edge directions of a parallelepiped. An edge of zero length (a box flattened to a rectangle,
// a line or a point) gets a direction across the others, so that the separating axes are those of
// a box of vanishing thickness: the flat box is apart from another exactly when some such thin box
// is. `live` says which edges have a length. False when the directions leave no frame (axes that
// are parallel, not merely short), which the caller leaves to GJK.
bool EdgeDirections(const PosedShape& box, Vec3 (&d)[3], bool (&live)[3]) {
    int liveCount = 0;
    for (int i = 0; i < 3; ++i) {
        d[i] = box.axes[i];
        live[i] = glm::length2(box.axes[i]) > kTinyEdge2;
        liveCount += live[i] ? 1 : 0;
    }
    if (liveCount == 3) return true;
    if (liveCount == 0) {
        d[0] = Vec3(1, 0, 0);
        d[1] = Vec3(0, 1, 0);
        d[2] = Vec3(0, 0, 1);
        return true;
    }
    if (liveCount == 2) {
        const int k = !live[0] ? 0 : !live[1] ? 1 : 2;
        d[k] = glm::cross(d[(k + 1) % 3], d[(k + 2) % 3]);
        return glm::length2(d[k]) > kTinyEdge2 * glm::length2(d[(k + 1) % 3]) * glm::length2(d[(k + 2) % 3]);
    }
    const int i = live[0] ? 0 : live[1] ? 1 : 2;
    const Vec3 a = glm::abs(d[i]);
    const Vec3 e = a.x <= a.y && a.x <= a.z ? Vec3(1, 0, 0) : a.y <= a.z ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    d[(i + 1) % 3] = glm::cross(d[i], e);
    d[(i + 2) % 3] = glm::cross(d[i], d[(i + 1) % 3]);
    return true;
}

// Separating axes for two parallelepipeds: three face normals each and nine edge pairs. The
// projections onto the edge-pair axes come from the face-normal products by the triple-product
// identities, so each axis costs a few operations instead of seven dot products.
bool BoxesOverlap(const PosedShape& a, const PosedShape& b, bool& decided) {
    Vec3 da[3], db[3];
    bool la[3], lb[3];
    decided = EdgeDirections(a, da, la) && EdgeDirections(b, db, lb);
    if (!decided) return false;
    const Vec3 t = b.center - a.center;
    Vec3 na[3], nb[3];
    float m[3][3], n[3][3]; // m[i][j] = na[i] . db[j], n[i][j] = nb[i] . da[j]
    for (int i = 0; i < 3; ++i) {
        na[i] = glm::cross(da[(i + 1) % 3], da[(i + 2) % 3]);
        nb[i] = glm::cross(db[(i + 1) % 3], db[(i + 2) % 3]);
    }
    for (int i = 0; i < 3; ++i) {
        float rb = 0.0f;
        for (int j = 0; j < 3; ++j) {
            m[i][j] = glm::dot(na[i], db[j]);
            if (lb[j]) rb += std::fabs(m[i][j]);
        }
        const float ra = la[i] ? std::fabs(glm::dot(a.axes[i], na[i])) : 0.0f;
        if (std::fabs(glm::dot(t, na[i])) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        float ra = 0.0f;
        for (int j = 0; j < 3; ++j) {
            n[i][j] = glm::dot(nb[i], da[j]);
            if (la[j]) ra += std::fabs(n[i][j]);
        }
        const float rb = lb[i] ? std::fabs(glm::dot(b.axes[i], nb[i])) : 0.0f;
        if (std::fabs(glm::dot(t, nb[i])) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const float lenA = glm::length2(da[i]);
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const Vec3 axis = glm::cross(da[i], db[j]);
            // Parallel edges give no axis; the face normals already cover that case.
            if (glm::length2(axis) <= 1e-10f * lenA * glm::length2(db[j])) continue;
            // a_k . (da_i x db_j) = db_j . (a_k x da_i), which is +-m[.][j] for the other two edges.
            const float ra = (la[i1] ? std::fabs(m[i2][j]) : 0.0f) + (la[i2] ? std::fabs(m[i1][j]) : 0.0f);
            const float rb = (lb[j1] ? std::fabs(n[j2][i]) : 0.0f) + (lb[j2] ? std::fabs(n[j1][i]) : 0.0f);
            if (std::fabs(glm::dot(t, axis)) > ra + rb) return false;
        }
    }
    return true;
}

// The square frame of a box whose edges lie along the world axes (floors, tiles, a lawn's tufts),
// read off without roots; false for any other box.
bool AxisAlignedFrame(const PosedShape& box, Vec3 (&unit)[3], float (&half)[3]) {
    int taken = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec3& a = box.axes[i];
        const int k = a.y == 0.0f && a.z == 0.0f   ? 0
                      : a.x == 0.0f && a.z == 0.0f ? 1
                      : a.x == 0.0f && a.y == 0.0f ? 2
                                                   : -1;
        if (k < 0 || (taken & (1 << k)) || !(a[k] * a[k] > kTinyEdge2)) return false;
        taken |= 1 << k;
        unit[i] = Vec3(0.0f);
        unit[i][k] = a[k] > 0.0f ? 1.0f : -1.0f;
        half[i] = std::fabs(a[k]);
    }
    return true;
}

// Fills in the square frame of a box: unit edge directions and half lengths. Zero-length edges
// get directions across the others, as in EdgeDirections. False for a sheared box (a rotated child
// of a non-uniformly scaled parent), which takes the general test.
bool SquareFrame(const PosedShape& box, Vec3 (&unit)[3], float (&half)[3]) {
    if (AxisAlignedFrame(box, unit, half)) return true;
    float len2[3];
    bool allLive = true;
    for (int i = 0; i < 3; ++i) {
        len2[i] = glm::length2(box.axes[i]);
        allLive = allLive && len2[i] > kTinyEdge2;
    }
    Vec3 d[3] = {box.axes[0], box.axes[1], box.axes[2]};
    bool live[3] = {true, true, true};
    if (!allLive) {
        if (!EdgeDirections(box, d, live)) return false;
        for (int i = 0; i < 3; ++i)
            len2[i] = glm::length2(d[i]);
    }
    for (int i = 0; i < 3; ++i) {
        const float len = std::sqrt(len2[i]);
        unit[i] = d[i] * (1.0f / len);
        half[i] = live[i] ? len : 0.0f;
    }
    constexpr float kSquare = 1e-6f;
    return std::fabs(glm::dot(unit[0], unit[1])) <= kSquare &&
           std::fabs(glm::dot(unit[1], unit[2])) <= kSquare &&
           std::fabs(glm::dot(unit[2], unit[0])) <= kSquare;
}

// The separating-axis test for two square boxes, worked in the first box's frame, where every
// axis projection is a few products of the rotation between the frames.
bool SquareBoxesOverlap(const PreparedShape& a, const PreparedShape& b) {
    float r[3][3], abs[3][3], t[3];
    const Vec3 d = b.pose.center - a.pose.center;
    for (int i = 0; i < 3; ++i) {
        t[i] = glm::dot(d, a.unit[i]);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.unit[i], b.unit[j]);
            abs[i][j] = std::fabs(r[i][j]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const float rb = b.half[0] * abs[i][0] + b.half[1] * abs[i][1] + b.half[2] * abs[i][2];
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * abs[0][j] + a.half[1] * abs[1][j] + a.half[2] * abs[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // Parallel edges give no axis (|u x v|^2 = 1 - r^2); the face normals cover that case.
            if (1.0f - abs[i][j] * abs[i][j] <= 1e-10f) continue;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a.half[i1] * abs[i2][j] + a.half[i2] * abs[i1][j];
            const float rb = b.half[j1] * abs[i][j2] + b.half[j2] * abs[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// One posed shape as a GJK set (its core only; the radius goes into the margin).
struct CoreSet {
    const PosedShape* shape;
    Vec3 Support(const Vec3& d) const { return shape->Support(d); }
    Vec3 AnyPoint() const { return shape->center; }
};

// The convex hull of a shape's core at two poses, the second shifted by `offset`.
struct HullSet {
    const PosedShape* first;
    const PosedShape* second;
    Vec3 offset;
    Vec3 Support(const Vec3& d) const {
        const Vec3 p = first->Support(d);
        const Vec3 q = second->Support(d) + offset;
        return glm::dot(p, d) >= glm::dot(q, d) ? p : q;
    }
    Vec3 AnyPoint() const { return first->center; }
};

// Orthonormal rotation part of an affine matrix (Gram-Schmidt), for measuring turn angles.
Mat3 RotationPart(const Mat4& m) {
    Vec3 x = Vec3(m[0]), y = Vec3(m[1]);
    x = glm::length2(x) > 0.0f ? glm::normalize(x) : Vec3(1, 0, 0);
    y -= x * glm::dot(x, y);
    y = glm::length2(y) > 1e-24f ? glm::normalize(y)
                                 : glm::normalize(glm::cross(x, Vec3(0.577f, 0.577f, 0.577f)));
    const Vec3 z = glm::cross(x, y);
    return Mat3(x, y, z);
}

float TurnAngle(const Mat4& m0, const Mat4& m1) {
    const Mat3 r = glm::transpose(RotationPart(m0)) * RotationPart(m1);
    const float c = std::clamp((r[0][0] + r[1][1] + r[2][2] - 1.0f) * 0.5f, -1.0f, 1.0f);
    return Acos(c);
}

// Pose at fraction `t` of the way from m0 to m1: position moves straight, rotation turns evenly
// (when both are proper rotations), scale blends.
Mat4 Interpolate(const Mat4& m0, const Mat4& m1, float t) {
    if (t <= 0.0f) return m0;
    if (t >= 1.0f) return m1;
    const Mat3 l0(m0), l1(m1);
    Mat4 out;
    if (glm::determinant(l0) > 0.0f && glm::determinant(l1) > 0.0f) {
        const Vec3 s0(glm::length(l0[0]), glm::length(l0[1]), glm::length(l0[2]));
        const Vec3 s1(glm::length(l1[0]), glm::length(l1[1]), glm::length(l1[2]));
        const Quat q0 = glm::quat_cast(RotationPart(m0));
        const Quat q1 = glm::quat_cast(RotationPart(m1));
        const Mat3 r = glm::mat3_cast(Slerp(q0, glm::dot(q0, q1) < 0.0f ? -q1 : q1, t));
        const Vec3 s = glm::mix(s0, s1, t);
        out = Mat4(Vec4(r[0] * s.x, 0.0f), Vec4(r[1] * s.y, 0.0f), Vec4(r[2] * s.z, 0.0f), Vec4(0, 0, 0, 1));
    } else {
        const Mat3 l = l0 + (l1 - l0) * t;
        out = Mat4(l);
    }
    out[3] = glm::mix(m0[3], m1[3], t);
    return out;
}

} // namespace

bool Overlaps(const PosedShape& a, const PosedShape& b) {
    return Overlaps(a, a.Bounds(), b, b.Bounds());
}

PreparedShape Prepare(const PosedShape& pose) {
    return Prepare(pose, pose.Bounds());
}

PreparedShape Prepare(const PosedShape& pose, const Aabb& bounds) {
    PreparedShape p;
    p.pose = pose;
    p.bounds = bounds;
    p.square = pose.core == Core::Parallelepiped && SquareFrame(pose, p.unit, p.half);
    return p;
}

namespace {
// Every test that is not between two square boxes.
bool OverlapsGeneral(const PosedShape& a, const PosedShape& b) {
    const bool boxA = a.core == Core::Parallelepiped;
    const bool boxB = b.core == Core::Parallelepiped;
    if (boxA && boxB) {
        bool decided = false;
        const bool overlap = BoxesOverlap(a, b, decided);
        if (decided) return overlap;
    }
    if (!boxA && !boxB) {
        Vec3 p1, q1, p2, q2;
        Ends(a, p1, q1);
        Ends(b, p2, q2);
        const float r = a.radius + b.radius;
        return SegmentSegmentDistance2(p1, q1, p2, q2) <= r * r;
    }
    return GjkWithin(CoreSet{&a}, CoreSet{&b}, a.radius + b.radius);
}
} // namespace

bool Overlaps(const PreparedShape& a, const PreparedShape& b) {
    if (!a.bounds.Overlaps(b.bounds)) return false;
    if (a.square && b.square) return SquareBoxesOverlap(a, b);
    return OverlapsGeneral(a.pose, b.pose);
}

bool Overlaps(const PosedShape& a, const Aabb& boundsA, const PosedShape& b, const Aabb& boundsB) {
    if (!boundsA.Overlaps(boundsB)) return false;
    if (a.core == Core::Parallelepiped && b.core == Core::Parallelepiped) {
        PreparedShape pa, pb;
        pa.pose = a;
        pb.pose = b;
        if (SquareFrame(a, pa.unit, pa.half) && SquareFrame(b, pb.unit, pb.half))
            return SquareBoxesOverlap(pa, pb);
    }
    return OverlapsGeneral(a, b);
}

int SweepSteps(const Affine& from, const Affine& to) {
    constexpr float kMaxTurn = kPi / 8.0f;
    // Most motions turn little or not at all. The turn's cosine is (c0 + c1 + c2 - 1) / 2 for the
    // cosines c between the matching axes, so axes all within acos((1 + 2 cos(kMaxTurn)) / 3)
    // of their old directions settle it without a square root.
    static const float kAxisCos = (1.0f + 2.0f * Cos(kMaxTurn)) / 3.0f;
    bool small = true;
    for (int c = 0; c < 3 && small; ++c) {
        const Vec3 a(from[c]), b(to[c]);
        const float dot = glm::dot(a, b);
        const float len2 = glm::length2(a) * glm::length2(b);
        small = len2 > 0.0f ? dot > 0.0f && dot * dot >= kAxisCos * kAxisCos * len2 : true;
    }
    if (small) return 1;
    float trace = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const Vec3 a(from[c]), b(to[c]);
        const float len2 = glm::length2(a) * glm::length2(b);
        trace += len2 > 0.0f ? glm::dot(a, b) / std::sqrt(len2) : 1.0f;
    }
    static const float kCosMaxTurn = Cos(kMaxTurn);
    if ((trace - 1.0f) * 0.5f >= kCosMaxTurn) return 1;
    const float angle = TurnAngle(ToMat4(from), ToMat4(to));
    return std::clamp(static_cast<int>(std::ceil(angle / kMaxTurn)), 1, ShapeMotion::kMaxSteps);
}

void Motion(const Shape& shape, const Affine& from, const Affine& to, int steps, ShapeMotion& out,
            const PosedShape* start) {
    out.steps = std::clamp(steps, 1, ShapeMotion::kMaxSteps);
    out.poses[0] = start ? *start : Pose(shape, from);
    // The poses between are interpolated; most motions have none.
    if (out.steps > 1) {
        const Mat4 m0 = ToMat4(from), m1 = ToMat4(to);
        for (int k = 1; k < out.steps; ++k)
            out.poses[k] =
                Pose(shape, Interpolate(m0, m1, static_cast<float>(k) / static_cast<float>(out.steps)));
    }
    out.poses[out.steps] = Pose(shape, to);
}

ShapeMotion Motion(const Shape& shape, const Affine& from, const Affine& to, int steps) {
    ShapeMotion m;
    Motion(shape, from, to, steps, m);
    return m;
}

namespace {
// Projection of a shape's core onto axis `n` (not normalised): centre and half-width.
void ProjectCore(const PosedShape& s, const Vec3& n, float& centre, float& half) {
    centre = glm::dot(s.center, n);
    half = 0.0f;
    if (s.core == Core::Segment) {
        half = std::fabs(glm::dot(s.axes[0], n));
    } else if (s.core == Core::Parallelepiped) {
        half = std::fabs(glm::dot(s.axes[0], n)) + std::fabs(glm::dot(s.axes[1], n)) +
               std::fabs(glm::dot(s.axes[2], n));
    }
}

// The span along `n` of the hull of `p` and `q` (shifted by `offset`), grown by `radius`.
void HullSpan(const PosedShape& p, const PosedShape& q, const Vec3& offset, float radius, const Vec3& n,
              float& lo, float& hi) {
    float cp, hp, cq, hq;
    ProjectCore(p, n, cp, hp);
    ProjectCore(q, n, cq, hq);
    cq += glm::dot(offset, n);
    const float r = radius > 0.0f ? radius * glm::length(n) : 0.0f; // boxes have no radius
    lo = std::min(cp - hp, cq - hq) - r;
    hi = std::max(cp + hp, cq + hq) + r;
}

// A quick look for a separating axis among the boxes' face normals for one sub-step of two
// motions (the same sets GJK is given below), which settles most near misses of two movers.
bool HullsApart(const HullSet& a, float radiusA, const HullSet& b, float radiusB) {
    for (const PosedShape* s : {b.first, a.first, b.second, a.second}) {
        if (s->core != Core::Parallelepiped) continue;
        for (int i = 0; i < 3; ++i) {
            const Vec3 n = glm::cross(s->axes[(i + 1) % 3], s->axes[(i + 2) % 3]);
            if (!(glm::length2(n) > 0.0f)) continue;
            float loA, hiA, loB, hiB;
            HullSpan(*a.first, *a.second, a.offset, radiusA, n, loA, hiA);
            HullSpan(*b.first, *b.second, b.offset, radiusB, n, loB, hiB);
            if (hiA < loB || loA > hiB) return true;
        }
    }
    return false;
}

// Sub-step k of a motion runs from pose(k) to pose(k + 1).
template <class PoseA, class PoseB> bool SweepSteps(int steps, const PoseA& poseA, const PoseB& poseB) {
    for (int k = 0; k < steps; ++k) {
        const PosedShape& pa = poseA(k);
        const PosedShape& qa = poseA(k + 1);
        const PosedShape& pb = poseB(k);
        const PosedShape& qb = poseB(k + 1);
        // Seen from B's moving centre, B only turns and A carries the difference of the motions.
        const Vec3 shift = pb.center - qb.center;
        const HullSet hullA{&pa, &qa, shift};
        const HullSet hullB{&pb, &qb, shift};
        const float radiusA = std::max(pa.radius, qa.radius);
        const float radiusB = std::max(pb.radius, qb.radius);
        if (HullsApart(hullA, radiusA, hullB, radiusB)) continue;
        if (GjkWithin(hullA, hullB, radiusA + radiusB)) return true;
    }
    return false;
}
} // namespace

bool SweptOverlaps(const ShapeMotion& a, const ShapeMotion& b) {
    return SweepSteps(
        std::max(a.steps, b.steps), [&](int k) -> const PosedShape& { return a.poses[a.steps ? k : 0]; },
        [&](int k) -> const PosedShape& { return b.poses[b.steps ? k : 0]; });
}

namespace {
// Projection of a shape onto axis `n` (not normalised): centre and half-width.
void Project(const PosedShape& s, const Vec3& n, float& centre, float& half) {
    centre = glm::dot(s.center, n);
    half = s.radius > 0.0f ? s.radius * glm::length(n) : 0.0f; // boxes have no radius
    if (s.core == Core::Segment) {
        half += std::fabs(glm::dot(s.axes[0], n));
    } else if (s.core == Core::Parallelepiped) {
        half += std::fabs(glm::dot(s.axes[0], n)) + std::fabs(glm::dot(s.axes[1], n)) +
                std::fabs(glm::dot(s.axes[2], n));
    }
}

// Whether the hull of `p` and `q` and the shape `b` lie apart along `n`: the hull's projection is
// the span of the two poses' projections.
bool HullApartAlong(const PosedShape& p, const PosedShape& q, const PosedShape& b, const Vec3& n) {
    float cp, hp, cq, hq, cb, hb;
    Project(p, n, cp, hp);
    Project(q, n, cq, hq);
    Project(b, n, cb, hb);
    const float lo = std::min(cp - hp, cq - hq), hi = std::max(cp + hp, cq + hq);
    return hi < cb - hb || lo > cb + hb;
}

// A quick look for a separating axis among the face normals, which settles most near misses
// without running GJK.
bool HullApart(const PosedShape& p, const PosedShape& q, const PosedShape& b) {
    // The mover's own faces first: when b is square to the world, its faces part them exactly
    // when the boxes around them do, which the caller has mostly looked at already.
    for (const PosedShape* s : {&q, &p, &b}) {
        if (s->core != Core::Parallelepiped) continue;
        for (int i = 0; i < 3; ++i) {
            const Vec3 n = glm::cross(s->axes[(i + 1) % 3], s->axes[(i + 2) % 3]);
            if (glm::length2(n) > 0.0f && HullApartAlong(p, q, b, n)) return true;
        }
    }
    return false;
}
} // namespace

bool SweptOverlaps(const ShapeMotion& a, const PosedShape& b) {
    for (int k = 0; k < a.steps; ++k) {
        const PosedShape& p = a.poses[k];
        const PosedShape& q = a.poses[k + 1];
        if (HullApart(p, q, b)) continue;
        const HullSet hull{&p, &q, Vec3(0.0f)};
        const HullSet still{&b, &b, Vec3(0.0f)};
        if (GjkWithin(hull, still, std::max(p.radius, q.radius) + b.radius)) return true;
    }
    return false;
}

bool SweptOverlaps(const Shape& shapeA, const Mat4& a0, const Mat4& a1, const Shape& shapeB, const Mat4& b0,
                   const Mat4& b1) {
    // The last rows play no part in a pose.
    const Affine fromA = ToAffine(a0), toA = ToAffine(a1), fromB = ToAffine(b0), toB = ToAffine(b1);
    const int steps = std::max(SweepSteps(fromA, toA), SweepSteps(fromB, toB));
    return SweptOverlaps(Motion(shapeA, fromA, toA, steps), Motion(shapeB, fromB, toB, steps));
}

} // namespace eng
