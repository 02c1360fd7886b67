// Overlap tests between placed shapes, at one pose and along a step's motion. Touching counts as
// overlapping. Round pairs are solved in closed form, box pairs by separating axes, mixed pairs by
// GJK; sweeps use GJK on the convex hull of each shape's poses within a sub-step.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/PosedShape.h"
#include "engine/physics/Shape.h"

namespace eng {

/// Whether the two placed shapes share a point.
bool Overlaps(const PosedShape& a, const PosedShape& b);
/// The same, with boxes already known to hold each shape (a quick first test).
bool Overlaps(const PosedShape& a, const Aabb& boundsA, const PosedShape& b, const Aabb& boundsB);

/// A placed shape with what every overlap test of it derives from it, made once for a shape that
/// is tested against many others.
struct PreparedShape {
    PosedShape pose;
    Aabb bounds;
    /// A box whose edges are square to each other (to rounding): `unit` holds the edge directions
    /// and `half` the half lengths (zero for a flattened edge).
    bool square = false;
    Vec3 unit[3] = {Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)};
    float half[3] = {0.0f, 0.0f, 0.0f};
};

/// Derives what the overlap tests need from `pose`.
PreparedShape Prepare(const PosedShape& pose);
/// The same, for a pose whose bounds are known already (`pose.Bounds()` exactly).
PreparedShape Prepare(const PosedShape& pose, const Aabb& bounds);
/// Whether the two prepared shapes share a point; the same answer as for their poses.
bool Overlaps(const PreparedShape& a, const PreparedShape& b);

/// A shape's poses along one step, sampled finely enough for sweeping.
struct ShapeMotion {
    static constexpr int kMaxSteps = 16;
    /// Number of sub-steps; zero for a shape that stands still at poses[0].
    int steps = 0;
    PosedShape poses[kMaxSteps + 1];
};

/// Sub-steps needed to follow the turn from `from` to `to`: one per 22.5 degrees, 1 to 16.
int SweepSteps(const Affine& from, const Affine& to);

/// Samples `shape` from pose `from` to `to` in `steps` sub-steps (1 to 16).
ShapeMotion Motion(const Shape& shape, const Affine& from, const Affine& to, int steps);
/// The same, written into `out` (a motion is about a kilobyte; this spares the copy); `start`, when
/// given, is `shape` posed at `from` already.
void Motion(const Shape& shape, const Affine& from, const Affine& to, int steps, ShapeMotion& out,
            const PosedShape* start = nullptr);

/// Whether two motions share a point at some moment; both have the same number of sub-steps, or
/// one of them stands still.
bool SweptOverlaps(const ShapeMotion& a, const ShapeMotion& b);

/// Whether motion `a` meets `b`, which stands still.
bool SweptOverlaps(const ShapeMotion& a, const PosedShape& b);

/// Whether `shapeA` moving from pose `a0` to `a1` and `shapeB` moving from `b0` to `b1` share a
/// point at some moment of the step. Both move together: a pair whose paths cross at different
/// moments does not touch. Translation is exact; rotation is followed in sub-steps of at most
/// 22.5 degrees (at most 16), the convex hull of each sub-step's two poses standing for its path.
bool SweptOverlaps(const Shape& shapeA, const Mat4& a0, const Mat4& a1, const Shape& shapeB, const Mat4& b0,
                   const Mat4& b1);

} // namespace eng
