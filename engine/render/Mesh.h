// Mesh assets: vertex lists (positions, normals, uv, optional colours) and triangle indices, with
// their local bounds. Meshes are built from a MeshDesc (primitives or custom data) or from data.
#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Math.h"
#include "engine/render/MeshDesc.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

/// Plain vertex and index lists. Normals, uvs and colours are either empty or one per position.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    /// Three per triangle, counter-clockwise seen from the side the normals point to.
    std::vector<std::uint32_t> indices;
};

class Mesh final : public Asset {
public:
    static constexpr const char* kKind = "meshes";

    /// A mesh of the shape `desc` describes; throws std::invalid_argument naming the bad field.
    static std::shared_ptr<Mesh> Build(const MeshDesc& desc);
    /// A mesh of `data` (see SetData).
    static std::shared_ptr<Mesh> FromData(MeshData data);

    /// Replaces the contents. Missing normals are computed from the triangles. Throws
    /// std::invalid_argument when a list has the wrong length, an index is out of range or a
    /// position is not finite.
    void SetData(MeshData data);

    const std::vector<Vec3>& positions() const { return _data.positions; }
    const std::vector<Vec3>& normals() const { return _data.normals; }
    const std::vector<Vec2>& uvs() const { return _data.uvs; }
    const std::vector<Color>& colors() const { return _data.colors; }
    const std::vector<std::uint32_t>& indices() const { return _data.indices; }
    size_t vertexCount() const { return _data.positions.size(); }
    size_t triangleCount() const { return _data.indices.size() / 3; }
    /// Box of the positions in the mesh's own space (zero-sized at the origin when empty).
    const Aabb& bounds() const { return _bounds; }
    /// Rises by one on every change of the contents, so a renderer knows when to upload again.
    std::uint32_t version() const { return _version; }

private:
    MeshData _data;
    Aabb _bounds;
    std::uint32_t _version = 0;
};

/// Smooth normals from the triangles (area-weighted); vertices in no triangle get +y.
std::vector<Vec3> ComputeNormals(const std::vector<Vec3>& positions,
                                 const std::vector<std::uint32_t>& indices);

} // namespace eng
