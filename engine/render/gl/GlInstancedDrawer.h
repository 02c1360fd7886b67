// Plays the instanced part of a draw list for the shaders registered with the renderer (see
// InstancedShader.h): builds their programs, sends each cell's changed values to the cell's own
// GPU buffer, and draws the cells a camera's list names, one instanced draw per cell. What is
// batched, in which cell and what changed is decided by the GL-free InstanceBatches it plays.
// Internal to the GL backend; needs the context current.
#pragma once

#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/InstanceBatches.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/InstancedShader.h"
#include "engine/render/gl/RenderStats.h"

#include <GLES3/gl3.h>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// The scene's light as the shaders take it.
struct LightUniforms {
    Vec3 toLight{0.0f, 1.0f, 0.0f};
    Color color;
    Color ambient;
};

class GlInstancedDrawer {
public:
    GlInstancedDrawer(InstanceBatches& batches, GlMeshCache& meshes, GlTextureCache& textures,
                      RenderStats& stats);
    ~GlInstancedDrawer();
    GlInstancedDrawer(const GlInstancedDrawer&) = delete;
    GlInstancedDrawer& operator=(const GlInstancedDrawer&) = delete;

    /// Keeps `shader`, replacing one of the same name, and builds it when `build` is set. False
    /// (reason in `error`) when the description is faulty or the program does not build; a
    /// faulty one is not kept.
    bool Register(const InstancedShader& shader, bool build, std::string& error);
    /// Builds every registered shader (after the context was made or made again); false when one
    /// fails, which is then dropped.
    bool Build(std::string& error);
    /// Frees every GL object; the registrations stay for the next `Build`.
    void Release();

    /// Sends the GPU what changed in each of this frame's cells since the frame before.
    void Upload();
    /// Draws one camera's cells, batch after batch.
    void Draw(const CellDraw* cells, std::uint32_t count, const Mat4& viewProj, const LightUniforms& light);
    /// Frees the buffers of the cells the batches dropped.
    void FreeReleased();

private:
    struct Shader;
    bool Prepare(const InstanceBatch& batch, const Mat4& viewProj, const LightUniforms& light);
    void DrawCell(const InstanceBatch& batch, const InstanceCell& cell);
    static void UploadCell(InstanceCell& cell, RenderStats& stats);

    InstanceBatches& _batches;
    GlMeshCache& _meshes;
    GlTextureCache& _textures;
    RenderStats& _stats;
    int _mainTexId = 0;
    std::vector<std::unique_ptr<Shader>> _shaders; ///< one per layout of `_batches`, by index
    GlMesh* _preparedMesh = nullptr;               ///< the mesh of the batch being drawn
};

} // namespace eng
