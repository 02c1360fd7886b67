// Shapes of trigger volumes, given in the volume's local frame and placed in the world by the
// volume's matrix. They are plain values: a world stores a copy and checks it when it gets one.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <variant>

namespace eng {

/// A box around `center` with full edge lengths `size` (all >= 0), in local units.
struct Box {
    Vec3 center{0.0f};
    Vec3 size{1.0f};
};

/// A sphere around `center`; under non-uniform scale the radius follows the largest axis scale.
struct Sphere {
    Vec3 center{0.0f};
    float radius = 0.5f;
};

/// A capsule: a segment along local axis `axis` (0 = x, 1 = y, 2 = z) with round caps.
/// `height` is the full length including both caps; when it is below 2 * radius the capsule is a
/// sphere. Under non-uniform scale the radius follows the larger of the two axis scales across the
/// capsule and the height follows the scale along it.
struct Capsule {
    Vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int32_t axis = 1;
};

/// Any of the shapes a trigger volume can have.
using Shape = std::variant<Box, Sphere, Capsule>;

/// Throws std::invalid_argument naming `shape` when a size is negative or not finite, or a
/// capsule's axis is not 0, 1 or 2.
void ValidateShape(const Shape& shape);

} // namespace eng
