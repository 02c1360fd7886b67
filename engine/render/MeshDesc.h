// A mesh described as data, so a template can carry its shape inline, for example
// {"primitive": "box", "size": [1, 1, 1], "color": [1, 0, 0, 1]}. Equal descriptions are built
// once and share one mesh (see MeshCache).
#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Math.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

/// The shapes a description can name. Every primitive is centred on `center` and spans `size`.
enum class MeshPrimitive : std::int32_t {
    None,     ///< no mesh
    Box,      ///< a box of `size`
    Plane,    ///< a flat grid in x/z facing +y, `size.x` by `size.z`, `segments` cells a side
    Cylinder, ///< upright; diameters `size.x` and `size.z`, height `size.y`
    Cone,     ///< upright, apex on top; base diameters `size.x` and `size.z`, height `size.y`
    Sphere,   ///< an ellipsoid with diameters `size`
    Capsule,  ///< upright; diameters `size.x` and `size.z`, total height `size.y`
    Custom,   ///< `positions` and `indices` given as data
};
const std::vector<std::string_view>& EnumNames(MeshPrimitive);

struct MeshDesc {
    MeshPrimitive primitive = MeshPrimitive::None;
    Vec3 size{1.0f};
    Vec3 center{0.0f};
    /// Round shapes: segments around (0: 16); plane: cells per side (0: 1). At most kMaxSegments.
    std::int32_t segments = 0;
    /// Per-vertex colour of the built mesh.
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Custom meshes only: vertex positions and triangle indices (three per triangle).
    std::vector<Vec3> positions;
    std::vector<std::int32_t> indices;

    static constexpr std::int32_t kMaxSegments = 256;

    bool empty() const { return primitive == MeshPrimitive::None; }
    void Fields(FieldVisitor& v);
    bool operator==(const MeshDesc& o) const;
};

/// Hash consistent with `operator==`.
std::size_t HashOf(const MeshDesc& desc);

} // namespace eng
