/*
 * Turns vertex and index lists into a checked mesh with normals, bounds and a version number.
 * Build and FromData both end in SetData, which validates its own copy of the lists before it
 * touches any member. A throw therefore leaves the previous contents, bounds and version as they
 * were.
 */
#include "engine/render/Mesh.h"

#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace eng {

std::shared_ptr<Mesh> Mesh::Build(const MeshDesc& desc) {
    return FromData(BuildMeshData(desc));
}

std::shared_ptr<Mesh> Mesh::FromData(MeshData data) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetData(std::move(data));
    return mesh;
}

void Mesh::SetData(MeshData data) {
    const size_t n = data.positions.size();
    // An empty list counts as absent and passes. With 4 positions, 0 or 4 normals are accepted and
    // 3 throw.
    auto checkLength = [n](size_t got, const char* what) {
        if (got != 0 && got != n)
            throw std::invalid_argument(std::string(what) + ": " + std::to_string(got) + " entries for " +
                                        std::to_string(n) + " positions");
    };
    checkLength(data.normals.size(), "normals");
    checkLength(data.uvs.size(), "uvs");
    checkLength(data.colors.size(), "colors");
    if (data.indices.size() % 3 != 0)
        throw std::invalid_argument("indices: " + std::to_string(data.indices.size()) +
                                    " is not a multiple of three");
    for (size_t i = 0; i < data.indices.size(); ++i)
        if (data.indices[i] >= n)
            throw std::invalid_argument("indices: entry " + std::to_string(i) + " is " +
                                        std::to_string(data.indices[i]) + ", beyond the " +
                                        std::to_string(n) + " positions");
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = data.positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            throw std::invalid_argument("positions: entry " + std::to_string(i) + " is not finite");
    }
    if (data.normals.empty()) data.normals = ComputeNormals(data.positions, data.indices);

    Aabb box;
    if (n > 0) {
        // Start from a real point: growing the default box would pull the origin into the bounds
        // of a mesh that lies away from it.
        box.min = box.max = data.positions.front();
        for (const Vec3& p : data.positions)
            box.Encapsulate(p);
    }
    _data = std::move(data);
    _bounds = box;
    ++_version;
}

std::vector<Vec3> ComputeNormals(const std::vector<Vec3>& positions,
                                 const std::vector<std::uint32_t>& indices) {
    std::vector<Vec3> normals(positions.size(), Vec3(0.0f));
    // Smoothing follows shared indices, not shared places: two vertices at the same position with
    // different indices keep separate normals, which preserves hard edges.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the area: larger triangles weigh more.
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // Degenerate triangles, or faces that cancel out, leave a sum near zero; dividing by that
        // length would give NaN or a meaningless direction.
        n = len > 1e-12f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
    }
    return normals;
}

} // namespace eng
