// A shape placed in the world: a convex core (point, segment or parallelepiped) grown by a radius.
// Overlap tests, sweeps and ray casts all work on this form, so the local shape and its matrix are
// turned into it once per test.
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Shape.h"

#include <cstdint>
#include <optional>

namespace eng {

/// A world-space shape: every point within `radius` of the core.
struct PosedShape {
    enum class Core : uint8_t { Point, Segment, Parallelepiped };

    Core core = Core::Point;
    /// Point itself, segment midpoint or box centre, in world units.
    Vec3 center{0.0f};
    /// Segment: axes[0] is half the segment. Box: the three half-edge vectors (they may be skewed
    /// when the matrix shears).
    Vec3 axes[3] = {Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)};
    /// Zero for boxes.
    float radius = 0.0f;

    /// The point of the core farthest along `direction` (radius not included).
    Vec3 Support(const Vec3& direction) const;
    /// Axis-aligned world box holding the whole shape.
    Aabb Bounds() const;
};

/// Places `shape` by the affine matrix `world` (translation, rotation, scale, shear).
/// Spheres take the largest axis scale for their radius; capsules take the larger scale across
/// their axis for the radius and the scale along it for the height.
PosedShape Pose(const Shape& shape, const Mat4& world);
/// The same for a matrix kept without its last row; the result is the same to the bit.
PosedShape Pose(const Shape& shape, const Affine& world);

/// Distance along `ray` (direction normalised) to where it enters `shape`, if within
/// `maxDistance`. A ray that starts inside the shape does not hit it, so a pointer ray from inside
/// a large volume still finds the volumes in front of it. A box flattened to zero thickness is
/// never hit.
std::optional<float> RaycastShape(const PosedShape& shape, const Ray& ray, float maxDistance);

/// Whether every entry of `m` is finite.
bool IsFinite(const Mat4& m);

} // namespace eng
