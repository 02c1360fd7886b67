/*
 * Draws many renderers with few GL calls by packing their per-instance floats into one buffer per
 * batch and cell. A frame runs in order: BeginFrame empties the cells, Add stages each renderer,
 * Upload sends the differences and swaps the staged floats into `onGpu`, Draw may then run once
 * per camera, and EndFrame releases the meshes. Materials are held as plain pointers and must
 * outlive the frame's last Draw, renderers its Upload. Batches refer to shaders by index, so
 * replacing or dropping a shader also drops batches.
 */
#include "engine/render/gl/GlInstancedDrawer.h"

#include "engine/core/Object.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

constexpr unsigned kFirstInstanceLocation = 4;
constexpr unsigned kLocationCount = 16; // GLES 3.0 guarantees 16 vertex attributes

unsigned LocationsOf(InstanceValue v) {
    return v == InstanceValue::WorldMatrix ? 4u : 1u;
}

// Floor, not truncation, keeps cells equally wide around zero: with size 2, -0.5 gives cell -1 and
// 0.5 gives cell 0. A quotient that is NaN or infinite becomes 0, and the clamp keeps the rest
// inside the range of int32.
std::int32_t CellIndex(float v, float size) {
    const float c = std::floor(v / size);
    // Far-flung or broken positions share the outermost cells rather than overflowing.
    return static_cast<std::int32_t>(std::clamp(std::isfinite(c) ? c : 0.0f, -1e9f, 1e9f));
}

} // namespace

struct GlInstancedDrawer::Shader {
    InstancedShader desc;
    GlProgram program;
    // The glUniform calls ignore a location of -1, so a shader may leave out uniforms it does not
    // use.
    GLint viewProj = -1, color = -1, mainTex = -1, texST = -1, lightDir = -1, lightColor = -1, ambient = -1,
          heightRange = -1;
    std::vector<GLint> uniformLocations; ///< one per desc.uniforms entry
    std::vector<int> propertyIds;        ///< likewise
    GLsizei floatsPerInstance = 0;

    bool Build(std::string& error) {
        if (!program.Build(desc.name.c_str(), desc.vertexSource.c_str(), desc.fragmentSource.c_str())) {
            error = "instanced shader '" + desc.name + "' failed to build (see the log)";
            return false;
        }
        viewProj = program.Uniform("uViewProj");
        color = program.Uniform("uColor");
        mainTex = program.Uniform("uMainTex");
        texST = program.Uniform("uTexST");
        lightDir = program.Uniform("uLightDir");
        lightColor = program.Uniform("uLightColor");
        ambient = program.Uniform("uAmbient");
        heightRange = program.Uniform("uHeightRange");
        // A rebuild would otherwise append a second set and break the pairing by index with
        // desc.uniforms.
        uniformLocations.clear();
        for (const MaterialUniform& u : desc.uniforms)
            uniformLocations.push_back(program.Uniform(u.uniform.c_str()));
        return true;
    }
};

struct GlInstancedDrawer::Cell {
    CellKey key{};
    std::vector<float> staged;              ///< this frame's instances, packed
    std::vector<float> onGpu;               ///< what the buffer holds
    std::vector<const Renderer*> renderers; ///< this frame's, in instance order
    Aabb bounds;
    GLuint buffer = 0;
    GLsizeiptr capacity = 0; ///< bytes
};

// `material` and `mesh` serve as lookup keys by address; `meshRef` is what keeps the mesh alive
// between Add and EndFrame. `lastCell` is an index because `cells` may move its elements as it
// grows.
struct GlInstancedDrawer::Batch {
    int shader = -1;
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    std::uint8_t layer = 0;
    std::shared_ptr<Mesh> meshRef; ///< held for the frame only
    std::vector<Cell> cells;
    std::unordered_map<CellKey, size_t, CellKeyHash> cellIndex;
    size_t lastCell = 0;
    std::uint64_t lastUsedFrame = 0;
};

size_t GlInstancedDrawer::CellKeyHash::operator()(const CellKey& k) const {
    const auto mix = [](std::uint64_t h, std::uint32_t v) { return (h ^ v) * 0x100000001B3ull; };
    std::uint64_t h = 0xCBF29CE484222325ull;
    h = mix(mix(mix(h, static_cast<std::uint32_t>(k.x)), static_cast<std::uint32_t>(k.y)),
            static_cast<std::uint32_t>(k.z));
    return static_cast<size_t>(h);
}

GlInstancedDrawer::GlInstancedDrawer(GlMeshCache& meshes, GlTextureCache& textures, RenderStats& stats)
    : _meshes(meshes), _textures(textures), _stats(stats), _mainTexId(PropertyToId("_MainTex")) {}

GlInstancedDrawer::~GlInstancedDrawer() {
    Release();
}

// ---- Shaders --------------------------------------------------------------------------------

bool GlInstancedDrawer::Register(const InstancedShader& desc, bool build, std::string& error) {
    if (desc.name.empty()) {
        error = "shader: an instanced shader needs a name";
        return false;
    }
    GLsizei floats = 0;
    std::uint32_t used = 0;
    for (const InstanceAttribute& a : desc.instanceAttributes) {
        const unsigned n = LocationsOf(a.value);
        if (a.location < kFirstInstanceLocation || a.location + n > kLocationCount) {
            error = "shader '" + desc.name + "': instance attributes take locations 4 to 15";
            return false;
        }
        // One bit per location: a matrix at 4 gives 0xF0, a colour at 8 gives 0x100. A colour at 7
        // would hit the matrix's bits and be refused.
        const std::uint32_t bits = ((1u << n) - 1u) << a.location;
        if (used & bits) {
            error = "shader '" + desc.name + "': two instance attributes share a location";
            return false;
        }
        used |= bits;
        floats += static_cast<GLsizei>(n * 4);
    }
    auto shader = std::make_unique<Shader>();
    shader->desc = desc;
    shader->floatsPerInstance = floats;
    for (const MaterialUniform& u : desc.uniforms)
        shader->propertyIds.push_back(PropertyToId(u.property));
    // Returning here leaves a shader already registered under this name, and its batches, as they
    // were.
    if (build && !shader->Build(error)) return false;

    // A material that found no shader before may name this one, so the remembered answer no longer
    // holds.
    _lastMaterial = nullptr;
    _lastBatch = nullptr;
    for (std::unique_ptr<Shader>& s : _shaders)
        if (s->desc.name == desc.name) {
            s = std::move(shader);
            // Batches of the old shader carry its instance layout: start them afresh.
            const int index = static_cast<int>(&s - _shaders.data());
            DropBatches([&](const Batch& b) { return b.shader == index; });
            return true;
        }
    _shaders.push_back(std::move(shader));
    return true;
}

bool GlInstancedDrawer::Build(std::string& error) {
    bool ok = true;
    // `i` moves on only past a shader that built, as erasing brings the next one to the same
    // index.
    for (size_t i = 0; i < _shaders.size();) {
        if (_shaders[i]->Build(error)) {
            ++i;
            continue;
        }
        ok = false;
        _shaders.erase(_shaders.begin() + static_cast<std::ptrdiff_t>(i));
        // Shader indices after the dropped one shift: no batch may keep an old index.
        DropBatches([](const Batch&) { return true; });
    }
    return ok;
}

// Dropping the batches drops their `onGpu` copies too, so the next Upload fills new buffers in
// full instead of comparing with data that is no longer on the GPU.
void GlInstancedDrawer::Release() {
    for (std::unique_ptr<Shader>& s : _shaders)
        s->program.Release();
    DropBatches([](const Batch&) { return true; });
}

// A Cell has no destructor to free its buffer, so batches must be removed through here. The
// remembered batch is cleared first because it may be among those dropped.
template <typename Pred> void GlInstancedDrawer::DropBatches(Pred drop) {
    _lastMaterial = nullptr;
    _lastBatch = nullptr;
    std::erase_if(_batches, [&](const std::unique_ptr<Batch>& b) {
        if (!drop(*b)) return false;
        for (Cell& c : b->cells)
            if (c.buffer) glDeleteBuffers(1, &c.buffer);
        return true;
    });
}

// Finds the shader a material names, or -1. A shader without a program id is passed over, so its
// renderers go back to the caller. The answer, -1 included, is remembered by the material's
// address until another material comes or the memory is cleared.
int GlInstancedDrawer::ShaderFor(const Material& material) {
    if (&material == _lastMaterial) return _lastShader;
    _lastMaterial = &material;
    _lastShader = -1;
    for (size_t i = 0; i < _shaders.size(); ++i)
        if (_shaders[i]->program.id() && _shaders[i]->desc.name == material.shader) {
            _lastShader = static_cast<int>(i);
            break;
        }
    return _lastShader;
}

// ---- Gathering ------------------------------------------------------------------------------

GlInstancedDrawer::Batch& GlInstancedDrawer::BatchFor(int shader, const Material& material,
                                                      const std::shared_ptr<Mesh>& mesh, std::uint8_t layer) {
    const auto matches = [&](const Batch& b) {
        return b.material == &material && b.mesh == mesh.get() && b.layer == layer && b.shader == shader;
    };
    if (_lastBatch && matches(*_lastBatch)) return *_lastBatch;
    for (std::unique_ptr<Batch>& b : _batches)
        if (matches(*b)) return *(_lastBatch = b.get());
    auto batch = std::make_unique<Batch>();
    batch->shader = shader;
    batch->material = &material;
    batch->mesh = mesh.get();
    batch->layer = layer;
    // Batches live behind unique_ptr, so `_lastBatch` and returned references stay valid when this
    // vector grows.
    _batches.push_back(std::move(batch));
    return *(_lastBatch = _batches.back().get());
}

bool GlInstancedDrawer::Add(const Renderer& r, const Material& material, const std::shared_ptr<Mesh>& mesh) {
    const int shaderIndex = ShaderFor(material);
    if (shaderIndex < 0) return false;
    Batch& batch = BatchFor(shaderIndex, material, mesh, r.object().layer());
    if (!batch.meshRef) batch.meshRef = mesh;
    batch.lastUsedFrame = _frame;

    const Mat4 world = r.transform().localToWorldMatrix();
    // world[3] is the translation, so the renderer's origin picks the cell, whatever the extent of
    // its mesh. Parts that reach into a neighbouring cell are still covered, as the cell's box is
    // built from the renderers' bounds.
    const CellKey key{CellIndex(world[3].x, _cellSize), CellIndex(world[3].y, _cellSize),
                      CellIndex(world[3].z, _cellSize)};
    if (batch.cells.empty() || !(batch.cells[batch.lastCell].key == key)) {
        auto [it, inserted] = batch.cellIndex.try_emplace(key, batch.cells.size());
        if (inserted) {
            batch.cells.emplace_back();
            batch.cells.back().key = key;
        }
        batch.lastCell = it->second;
    }
    Cell& cell = batch.cells[batch.lastCell];
    cell.renderers.push_back(&r);
    // The floats go in the order of the attribute list, which DrawBatch walks the same way to work
    // out offsets; both must change together.
    for (const InstanceAttribute& a : _shaders[static_cast<size_t>(shaderIndex)]->desc.instanceAttributes) {
        if (a.value == InstanceValue::WorldMatrix) {
            cell.staged.insert(cell.staged.end(), &world[0][0], &world[0][0] + 16);
        } else {
            const Color& c = r.color;
            cell.staged.insert(cell.staged.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return true;
}

// clear() keeps the vectors' capacity, and `onGpu` is left alone because Upload compares with it.
// The remembered material goes too, as its shader name may have changed between frames.
void GlInstancedDrawer::BeginFrame(std::uint64_t frame) {
    _frame = frame;
    _lastMaterial = nullptr;
    _lastBatch = nullptr;
    for (std::unique_ptr<Batch>& b : _batches)
        for (Cell& c : b->cells) {
            c.staged.clear();
            c.renderers.clear();
        }
}

// ---- Uploading ------------------------------------------------------------------------------

void GlInstancedDrawer::Upload() {
    // Call once a frame: after a change UploadCell leaves `staged` empty, so a second pass would
    // take it for a frame without instances. A batch that got no Add is skipped here, and Draw
    // skips it by the same test.
    for (std::unique_ptr<Batch>& b : _batches) {
        if (b->lastUsedFrame != _frame) continue;
        ++_stats.instanceBatches;
        for (Cell& c : b->cells) {
            _stats.instances += static_cast<std::int32_t>(c.renderers.size());
            UploadCell(c);
        }
    }
}

void GlInstancedDrawer::UploadCell(Cell& cell) {
    const size_t n = cell.staged.size();
    if (n == cell.onGpu.size() &&
        std::memcmp(cell.staged.data(), cell.onGpu.data(), n * sizeof(float)) == 0) {
        std::swap(cell.staged, cell.onGpu); // the same values: keep both allocations in use
        return;
    }
    // The first and one past the last float that differ from what the GPU holds (compared as
    // bits, so a NaN that stays a NaN is no change).
    const auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; };
    // With 20 floats per instance, matrix first, moving only the second of three along x changes
    // float 20 + 12 = 32. `first` is then 32 and `end` 33, so 4 bytes go up at offset 128.
    const size_t common = std::min(n, cell.onGpu.size());
    size_t first = static_cast<size_t>(
        std::mismatch(cell.staged.begin(), cell.staged.begin() + static_cast<std::ptrdiff_t>(common),
                      cell.onGpu.begin(), sameBits)
            .first -
        cell.staged.begin());
    size_t end = n;
    // The common tail can be cut only when the sizes agree; otherwise everything from `first` to
    // the new end is sent.
    if (n == cell.onGpu.size())
        while (end > first && sameBits(cell.staged[end - 1], cell.onGpu[end - 1]))
            --end;

    // The box changes only with the instances, so it is made again only here.
    cell.bounds = Aabb{};
    for (size_t i = 0; i < cell.renderers.size(); ++i) {
        const Aabb b = cell.renderers[i]->bounds();
        if (i == 0)
            cell.bounds = b;
        else
            cell.bounds.Encapsulate(b);
    }

    const auto bytes = static_cast<GLsizeiptr>(n * sizeof(float));
    if (!cell.buffer) glGenBuffers(1, &cell.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, cell.buffer);
    if (bytes > cell.capacity) {
        // Room to grow, so a cell that gains a few instances is not reallocated every frame.
        cell.capacity = std::max(bytes, cell.capacity + cell.capacity / 2);
        glBufferData(GL_ARRAY_BUFFER, cell.capacity, nullptr, GL_DYNAMIC_DRAW);
        // The new storage has undefined contents, so the whole range must follow.
        first = 0;
        end = n;
    }
    // Nothing is sent when a cell only loses instances from its end: going from 10 to 8 with the
    // same first eight leaves `first` and `end` equal. The draw count still falls, as it comes
    // from `onGpu`.
    if (end > first) {
        const auto offset = static_cast<GLintptr>(first * sizeof(float));
        const auto size = static_cast<GLsizeiptr>((end - first) * sizeof(float));
        glBufferSubData(GL_ARRAY_BUFFER, offset, size, &cell.staged[first]);
        _stats.bytesUploaded += size;
        _stats.instanceBytesUploaded += size;
    }
    // Swapping keeps both allocations: the next frame refills `staged` without allocating.
    std::swap(cell.staged, cell.onGpu);
    cell.staged.clear();
}

// ---- Drawing --------------------------------------------------------------------------------

void GlInstancedDrawer::Draw(std::uint32_t cullingMask, const Mat4& viewProj, const Frustum& frustum,
                             const LightUniforms& light) {
    for (std::unique_ptr<Batch>& b : _batches)
        if (b->lastUsedFrame == _frame && ((cullingMask >> b->layer) & 1u))
            DrawBatch(*b, viewProj, frustum, light);
}

void GlInstancedDrawer::DrawBatch(Batch& batch, const Mat4& viewProj, const Frustum& frustum,
                                  const LightUniforms& light) {
    GlMesh* gm = _meshes.Get(batch.meshRef);
    if (!gm) return;
    const Shader& shader = *_shaders[static_cast<size_t>(batch.shader)];
    const Material& mat = *batch.material;
    const GLsizei stride = shader.floatsPerInstance * static_cast<GLsizei>(sizeof(float));
    bool prepared = false;

    for (Cell& cell : batch.cells) {
        // 60 floats at a stride of 80 bytes make 60 * 4 / 80 = 3 instances. A shader without
        // instance attributes has stride 0, which would divide by zero, so it counts as none.
        const auto count = static_cast<GLsizei>(stride ? cell.onGpu.size() * sizeof(float) / stride : 0);
        if (count == 0 || !frustum.Intersects(cell.bounds)) continue;
        if (!prepared) {
            prepared = true;
            glUseProgram(shader.program.id());
            glUniformMatrix4fv(shader.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glUniform3f(shader.lightDir, light.toLight.x, light.toLight.y, light.toLight.z);
            glUniform3f(shader.lightColor, light.color.r, light.color.g, light.color.b);
            glUniform3f(shader.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
            glUniform4f(shader.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
            const int mainTex = _mainTexId;
            const Vec2 scale = mat.GetTextureScale(mainTex), offset = mat.GetTextureOffset(mainTex);
            glUniform4f(shader.texST, scale.x, scale.y, offset.x, offset.y);
            glUniform2f(shader.heightRange, gm->heightRange.x, gm->heightRange.y);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, _textures.Get(mat.GetTexture(mainTex).shared()));
            glUniform1i(shader.mainTex, 0);
            // Values are set again for each batch drawn, because uniforms belong to the program
            // and another material may have used it last.
            for (size_t i = 0; i < shader.desc.uniforms.size(); ++i) {
                const MaterialUniform& u = shader.desc.uniforms[i];
                const int id = shader.propertyIds[i];
                const GLint location = shader.uniformLocations[i];
                if (u.kind == MaterialUniform::Kind::Float) {
                    glUniform1f(location, mat.HasProperty(id) ? mat.GetFloat(id) : u.fallback.x);
                } else {
                    const Vec4 v = mat.HasProperty(id) ? mat.GetVector(id) : u.fallback;
                    glUniform4f(location, v.x, v.y, v.z, v.w);
                }
            }
            glBindVertexArray(_meshes.InstancedVao(*gm));
            std::uint32_t used = 0;
            for (const InstanceAttribute& a : shader.desc.instanceAttributes)
                used |= ((1u << LocationsOf(a.value)) - 1u) << a.location;
            // The vertex array belongs to the mesh and is shared by the shaders that draw it, so
            // locations left enabled by another layout have to be turned off.
            for (unsigned loc = kFirstInstanceLocation; loc < kLocationCount; ++loc) {
                if ((used >> loc) & 1u) {
                    glEnableVertexAttribArray(loc);
                    glVertexAttribDivisor(loc, 1);
                } else {
                    glDisableVertexAttribArray(loc);
                }
            }
            glDisable(GL_CULL_FACE); // instances are seen from every side
        }
        // glVertexAttribPointer records the buffer bound at the time of the call, so each cell
        // binds its own and sets the pointers again. A matrix and a colour give byte offsets 0,
        // 16, 32, 48 and 64 in a stride of 80.
        glBindBuffer(GL_ARRAY_BUFFER, cell.buffer);
        GLintptr offset = 0;
        for (const InstanceAttribute& a : shader.desc.instanceAttributes)
            for (unsigned i = 0; i < LocationsOf(a.value); ++i, offset += 16)
                glVertexAttribPointer(a.location + i, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(offset));
        glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++_stats.drawCalls;
        _stats.triangles += static_cast<std::int64_t>(gm->indexCount / 3) * count;
        _stats.instancesDrawn += count;
    }
}

void GlInstancedDrawer::EndFrame(std::uint64_t pruneAfterFrames) {
    // Without this the batches would keep unused meshes alive, and GlMeshCache could not prune
    // them.
    for (std::unique_ptr<Batch>& b : _batches)
        b->meshRef.reset();
    // With 300, the check runs at frames 300, 600 and so on; at 600 a batch last used at 299 goes
    // (301 > 300), while one used at 300 stays.
    if (pruneAfterFrames == 0 || _frame % pruneAfterFrames != 0) return;
    DropBatches([&](const Batch& b) { return _frame - b.lastUsedFrame > pruneAfterFrames; });
}

} // namespace eng
