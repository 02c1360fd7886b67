// GPU copies of meshes: each Mesh is uploaded once (interleaved vertices, 32-bit indices) and
// again only when its version changes. Entries of meshes that no longer exist are dropped by
// `Prune`. Internal to the GL backend; needs the context current.
#pragma once

#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

struct GlMesh {
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint vao = 0;          ///< per-vertex attributes only
    GLuint instancedVao = 0; ///< the same plus per-instance attributes (made on first use)
    GLsizei indexCount = 0;
    Vec2 heightRange{0.0f}; ///< lowest and highest local y of the positions
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache() { Clear(); }
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    /// The GPU copy of `mesh`, uploading it when new or changed; nullptr for an empty mesh.
    GlMesh* Get(const std::shared_ptr<Mesh>& mesh);
    /// The instanced vertex array of `glMesh`: the vertex attributes only; the caller enables
    /// and points the instance attributes at its instance buffer before each draw.
    GLuint InstancedVao(GlMesh& glMesh);
    /// Frees the copies of meshes that have been destroyed.
    void Prune();
    void Clear();
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint32_t version = 0;
        GlMesh gl;
    };
    void Upload(const Mesh& mesh, GlMesh& gl);
    static void Free(GlMesh& gl);

    std::unordered_map<const Mesh*, Entry> _entries;
    std::vector<float> _scratch; ///< interleaving buffer, kept for the next upload
};

} // namespace eng
