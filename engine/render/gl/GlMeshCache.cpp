/*
 * Keeps GPU copies of meshes, keyed by the mesh's address and refreshed when its version changes.
 * Get uploads on first use and hands out the buffers with a vertex array for plain drawing;
 * InstancedVao adds a second vertex array over the same buffers on demand. Entries hold the mesh
 * weakly, so Prune can free those whose mesh is gone, while Clear frees them all. A pointer from
 * Get leads into its entry and ends when that entry is erased.
 */
#include "engine/render/gl/GlMeshCache.h"

#include "engine/render/gl/GlShaders.h"

#include <algorithm>

namespace eng {
namespace {

// position 3, normal 3, uv 2, colour 4
constexpr GLsizei kFloatsPerVertex = 12;
constexpr GLsizei kStride = kFloatsPerVertex * sizeof(float);

// Needs the target vertex array and GL_ARRAY_BUFFER bound, as these calls record the buffer in the
// array. Byte offsets are 0, 12, 24 and 32 in a stride of 48.
void PointVertexAttributes() {
    glEnableVertexAttribArray(glsl::kPosition);
    glVertexAttribPointer(glsl::kPosition, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(glsl::kNormal);
    glVertexAttribPointer(glsl::kNormal, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(glsl::kUv);
    glVertexAttribPointer(glsl::kUv, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(glsl::kColor);
    glVertexAttribPointer(glsl::kColor, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(8 * sizeof(float)));
}

} // namespace

GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices().empty()) return nullptr;
    auto [it, inserted] = _entries.try_emplace(mesh.get());
    Entry& e = it->second;
    // A new mesh can reuse the address of a destroyed one: the weak pointer tells them apart
    // (two live meshes never share an address).
    const bool stale = inserted || e.mesh.expired() || e.version != mesh->version();
    if (stale) {
        e.mesh = mesh;
        e.version = mesh->version();
        Upload(*mesh, e.gl);
    }
    return &e.gl;
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& gl) {
    const size_t n = mesh.vertexCount();
    _scratch.resize(n * kFloatsPerVertex);
    // Starts from the first vertex, not 0: a mesh spanning y 2 to 5 gets the range (2, 5).
    float lowY = n ? mesh.positions()[0].y : 0.0f;
    float highY = lowY;
    for (size_t i = 0; i < n; ++i) {
        float* v = &_scratch[i * kFloatsPerVertex];
        const Vec3& p = mesh.positions()[i];
        // Lists shorter than the positions are filled up with an upward normal, zero uv and white.
        const Vec3 nrm = i < mesh.normals().size() ? mesh.normals()[i] : Vec3(0.0f, 1.0f, 0.0f);
        const Vec2 uv = i < mesh.uvs().size() ? mesh.uvs()[i] : Vec2(0.0f);
        const Color c = i < mesh.colors().size() ? mesh.colors()[i] : Color(1.0f, 1.0f, 1.0f, 1.0f);
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        v[3] = nrm.x, v[4] = nrm.y, v[5] = nrm.z;
        v[6] = uv.x, v[7] = uv.y;
        v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
        lowY = std::min(lowY, p.y);
        highY = std::max(highY, p.y);
    }
    // Names are kept across uploads, so an instanced vertex array made earlier still points at the
    // refreshed buffers.
    if (!gl.vertexBuffer) glGenBuffers(1, &gl.vertexBuffer);
    if (!gl.indexBuffer) glGenBuffers(1, &gl.indexBuffer);
    if (!gl.vao) glGenVertexArrays(1, &gl.vao);

    // The index buffer binding belongs to the vertex array, so the array is bound first, and
    // unbound at the end before other code can bind an index buffer into it.
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    PointVertexAttributes();
    glBindVertexArray(0);
    gl.indexCount = static_cast<GLsizei>(mesh.indices().size());
    gl.heightRange = Vec2(lowY, highY);
}

// Kept apart from `vao` so that the instance locations and divisors the drawer sets stay out of
// it.
GLuint GlMeshCache::InstancedVao(GlMesh& gl) {
    if (gl.instancedVao) return gl.instancedVao;
    glGenVertexArrays(1, &gl.instancedVao);
    glBindVertexArray(gl.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    PointVertexAttributes(); // the instance attributes are the drawer's, set before each draw
    glBindVertexArray(0);
    return gl.instancedVao;
}

void GlMeshCache::Free(GlMesh& gl) {
    if (gl.vertexBuffer) glDeleteBuffers(1, &gl.vertexBuffer);
    if (gl.indexBuffer) glDeleteBuffers(1, &gl.indexBuffer);
    if (gl.vao) glDeleteVertexArrays(1, &gl.vao);
    if (gl.instancedVao) glDeleteVertexArrays(1, &gl.instancedVao);
    // Zeroed names make a later Upload create new objects.
    gl = GlMesh{};
}

void GlMeshCache::Prune() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.gl);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Clear() {
    for (auto& [key, e] : _entries)
        Free(e.gl);
    _entries.clear();
}

} // namespace eng
