/*
 * Draws batched instances with GLES, keeping each shader in _shaders at the index its layout has
 * in the batches; a batch finds its shader by that number, so both lists must change together. In
 * a frame, Upload first brings the cells' buffers up to date, then Draw sets up state once per run
 * of cells from one batch and issues an instanced call per cell. Buffer names live in the cells,
 * and those the batches give up are deleted through FreeReleased.
 */
#include "engine/render/gl/GlInstancedDrawer.h"

#include "engine/render/gl/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"

#include <algorithm>

namespace eng {

// The description, property ids, stride and location mask are set by Register and survive a
// Release; Build renews the program and uniform locations. A location of -1 is ignored by
// glUniform calls, so a shader may leave out uniforms it does not use.
struct GlInstancedDrawer::Shader {
    InstancedShader desc;
    GlProgram program;
    GLint viewProj = -1, color = -1, mainTex = -1, texST = -1, lightDir = -1, lightColor = -1, ambient = -1,
          heightRange = -1;
    std::vector<GLint> uniformLocations; ///< one per desc.uniforms entry
    std::vector<int> propertyIds;        ///< likewise
    GLsizei stride = 0;                  ///< bytes per instance
    std::uint32_t locations = 0;         ///< one bit per instance attribute location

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
        // Cleared so that a rebuild does not append a second set: Prepare pairs locations with
        // desc.uniforms by index.
        uniformLocations.clear();
        for (const MaterialUniform& u : desc.uniforms)
            uniformLocations.push_back(program.Uniform(u.uniform.c_str()));
        return true;
    }
};

GlInstancedDrawer::GlInstancedDrawer(InstanceBatches& batches, GlMeshCache& meshes, GlTextureCache& textures,
                                     RenderStats& stats)
    : _batches(batches), _meshes(meshes), _textures(textures), _stats(stats),
      _mainTexId(PropertyToId("_MainTex")) {}

// The batches and the current GL context must still exist here, as Release uses both.
GlInstancedDrawer::~GlInstancedDrawer() {
    Release();
}

// ---- Shaders --------------------------------------------------------------------------------

bool GlInstancedDrawer::Register(const InstancedShader& desc, bool build, std::string& error) {
    // An empty string means the attributes passed, and it also wipes any earlier message.
    error = CheckInstanceAttributes(desc.name, desc.instanceAttributes);
    if (!error.empty()) return false;
    auto shader = std::make_unique<Shader>();
    shader->desc = desc;
    shader->stride = static_cast<GLsizei>(FloatsPerInstance(desc.instanceAttributes) * sizeof(float));
    shader->locations = LocationsUsed(desc.instanceAttributes);
    for (const MaterialUniform& u : desc.uniforms)
        shader->propertyIds.push_back(PropertyToId(u.property));
    // Returns before the batches or _shaders are touched, so an earlier shader of the same name
    // stays in use.
    if (build && !shader->Build(error)) return false;

    // Read before the shader is moved away. Without a build there is no program yet, and the
    // layout waits for Build to mark it ready.
    const bool ready = shader->program.id() != 0;
    const auto index = static_cast<size_t>(_batches.SetLayout(desc.name, desc.instanceAttributes));
    // An index equal to the size is a new name and is appended; a smaller one replaces the shader
    // already there.
    if (index == _shaders.size())
        _shaders.push_back(std::move(shader));
    else
        _shaders[index] = std::move(shader);
    _batches.SetLayoutReady(static_cast<int>(index), ready);
    FreeReleased();
    return true;
}

// Goes on after a failure so that the other shaders still get built; if several fail, error holds
// the last reason.
bool GlInstancedDrawer::Build(std::string& error) {
    bool ok = true;
    // i advances only on success: when entry 1 of three is erased, the third moves into slot 1 and
    // is tried next.
    for (size_t i = 0; i < _shaders.size();) {
        if (_shaders[i]->Build(error)) {
            _batches.SetLayoutReady(static_cast<int>(i), true);
            ++i;
            continue;
        }
        ok = false;
        _shaders.erase(_shaders.begin() + static_cast<std::ptrdiff_t>(i));
        // Removed at the same index as the shader, to keep layouts and shaders in step.
        _batches.RemoveLayout(static_cast<int>(i));
    }
    FreeReleased();
    return ok;
}

void GlInstancedDrawer::Release() {
    for (size_t i = 0; i < _shaders.size(); ++i) {
        _shaders[i]->program.Release();
        _batches.SetLayoutReady(static_cast<int>(i), false);
    }
    // Clearing comes before FreeReleased, which deletes the buffers the batches hand over.
    _batches.Clear();
    FreeReleased();
}

void GlInstancedDrawer::FreeReleased() {
    for (GLuint buffer : _batches.TakeReleased())
        glDeleteBuffers(1, &buffer);
}

// ---- Uploading ------------------------------------------------------------------------------

void GlInstancedDrawer::Upload() {
    for (const std::unique_ptr<InstanceBatch>& b : _batches.batches()) {
        if (!_batches.UsedThisFrame(*b)) continue;
        for (InstanceCell& c : b->cells)
            if (c.changed) UploadCell(c, _stats);
    }
}

// The changed range counts floats, end exclusive, and is turned into bytes only for GL: floats 16
// to 32 become offset 64, size 64.
void GlInstancedDrawer::UploadCell(InstanceCell& cell, RenderStats& stats) {
    const size_t n = cell.values.size();
    size_t first = cell.changedFirst;
    size_t end = cell.changedEnd;
    const auto bytes = static_cast<GLsizeiptr>(n * sizeof(float));
    if (!cell.backendBuffer) glGenBuffers(1, &cell.backendBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, cell.backendBuffer);
    // Growth is by half, or to the need if larger: 1000 bytes become 1500 for a need of 1100, but
    // 4000 for a need of 4000.
    if (bytes > cell.backendBytes) {
        // Room to grow, so a cell that gains a few instances is not reallocated every frame.
        cell.backendBytes = std::max<std::int64_t>(bytes, cell.backendBytes + cell.backendBytes / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cell.backendBytes), nullptr, GL_DYNAMIC_DRAW);
        // The new store does not carry over the old contents, so every value is sent, not just the
        // changed ones.
        first = 0;
        end = n;
    }
    // Also keeps an empty cell from indexing into an empty vector.
    if (end > first) {
        const auto offset = static_cast<GLintptr>(first * sizeof(float));
        const auto size = static_cast<GLsizeiptr>((end - first) * sizeof(float));
        glBufferSubData(GL_ARRAY_BUFFER, offset, size, &cell.values[first]);
        stats.bytesUploaded += size;
        stats.instanceBytesUploaded += size;
    }
}

// ---- Drawing --------------------------------------------------------------------------------

void GlInstancedDrawer::Draw(const CellDraw* cells, std::uint32_t count, const Mat4& viewProj,
                             const LightUniforms& light) {
    // Batches are compared with the previous cell's only, so a list ordered A, A, B prepares
    // twice, while A, B, A would prepare three times. The result is remembered, so the cells of an
    // undrawable batch are skipped without asking again.
    const InstanceBatch* prepared = nullptr;
    bool drawable = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const CellDraw& d = cells[i];
        if (d.batch != prepared) {
            prepared = d.batch;
            drawable = Prepare(*d.batch, viewProj, light);
        }
        if (drawable) DrawCell(*d.batch, *d.cell);
    }
}

// The batch's program, uniforms and vertex arrays; false when its mesh cannot be drawn.
bool GlInstancedDrawer::Prepare(const InstanceBatch& batch, const Mat4& viewProj,
                                const LightUniforms& light) {
    // Kept in a member because DrawCell takes its index count from it.
    _preparedMesh = _meshes.Get(batch.meshRef);
    if (!_preparedMesh) return false;
    const Shader& shader = *_shaders[static_cast<size_t>(batch.layout)];
    const Material& mat = *batch.material;
    glUseProgram(shader.program.id());
    glUniformMatrix4fv(shader.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(shader.lightDir, light.toLight.x, light.toLight.y, light.toLight.z);
    glUniform3f(shader.lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(shader.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform4f(shader.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    const Vec2 scale = mat.GetTextureScale(_mainTexId), offset = mat.GetTextureOffset(_mainTexId);
    glUniform4f(shader.texST, scale.x, scale.y, offset.x, offset.y);
    glUniform2f(shader.heightRange, _preparedMesh->heightRange.x, _preparedMesh->heightRange.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _textures.Get(mat.GetTexture(_mainTexId).shared()));
    glUniform1i(shader.mainTex, 0);
    for (size_t i = 0; i < shader.desc.uniforms.size(); ++i) {
        const MaterialUniform& u = shader.desc.uniforms[i];
        const int id = shader.propertyIds[i];
        const GLint location = shader.uniformLocations[i];
        // A property the material lacks uses the shader's fallback; a Float takes just its x.
        if (u.kind == MaterialUniform::Kind::Float) {
            glUniform1f(location, mat.HasProperty(id) ? mat.GetFloat(id) : u.fallback.x);
        } else {
            const Vec4 v = mat.HasProperty(id) ? mat.GetVector(id) : u.fallback;
            glUniform4f(location, v.x, v.y, v.z, v.w);
        }
    }
    glBindVertexArray(_meshes.InstancedVao(*_preparedMesh));
    // The vertex array is chosen by mesh alone, so another shader may have left its own attributes
    // enabled in it. Each instance location is therefore switched on or off explicitly. Divisor 1
    // advances the attribute once per instance instead of once per vertex.
    for (unsigned loc = kFirstInstanceLocation; loc < kInstanceLocationEnd; ++loc) {
        if ((shader.locations >> loc) & 1u) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        } else {
            glDisableVertexAttribArray(loc);
        }
    }
    glDisable(GL_CULL_FACE); // instances are seen from every side
    return true;
}

// Relies on the program, vertex array and mesh that Prepare has just set for this batch.
void GlInstancedDrawer::DrawCell(const InstanceBatch& batch, const InstanceCell& cell) {
    const Shader& shader = *_shaders[static_cast<size_t>(batch.layout)];
    const GLsizei stride = shader.stride;
    // 40 floats at a stride of 80 bytes make 160 / 80 = 2 instances. A shader without instance
    // attributes has stride 0 and draws nothing, which also avoids dividing by zero.
    const auto count = static_cast<GLsizei>(stride ? cell.values.size() * sizeof(float) / stride : 0);
    if (count == 0) return;
    // Must be bound before the pointers are set, since glVertexAttribPointer records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, cell.backendBuffer);
    GLintptr offset = 0;
    // Attributes lie in the buffer in description order, 16 bytes per location: one that spans
    // four locations fills bytes 0 to 63, and the next starts at 64.
    for (const InstanceAttribute& a : shader.desc.instanceAttributes)
        for (unsigned i = 0; i < LocationsOf(a.value); ++i, offset += 16)
            glVertexAttribPointer(a.location + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
    const GlMesh& gm = *_preparedMesh;
    // The indices come from the element buffer bound in the vertex array; nullptr is offset 0 in
    // it.
    glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++_stats.drawCalls;
    // 36 indices drawn for 10 instances count as 120 triangles.
    _stats.triangles += static_cast<std::int64_t>(gm.indexCount / 3) * count;
    _stats.instancesDrawn += count;
}

} // namespace eng
