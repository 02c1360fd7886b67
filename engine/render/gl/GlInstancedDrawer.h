// Instanced drawing for the shaders registered with the renderer (see InstancedShader.h).
//
// Renderers that share a material, a mesh and a layer form a batch; a batch is split into cells
// of world space (`RendererConfig::instanceCellSize` on each axis) by the renderers' positions.
// Each cell keeps its instances in its own GPU buffer and its box in world space, so a camera
// draws only the cells its view volume touches, and a frame sends the GPU only the stretch of a
// cell's instances that differs from the frame before (nothing at all while nothing changes).
// Internal to the GL backend; needs the context current.
#pragma once

#include "engine/math/Frustum.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/InstancedShader.h"
#include "engine/render/gl/RenderStats.h"

#include <cstdint>
#include <GLES3/gl3.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Camera;
class Material;
class Mesh;
class Renderer;

/// The scene's light as the shaders take it.
struct LightUniforms {
    Vec3 toLight{0.0f, 1.0f, 0.0f};
    Color color;
    Color ambient;
};

class GlInstancedDrawer {
public:
    GlInstancedDrawer(GlMeshCache& meshes, GlTextureCache& textures, RenderStats& stats);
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

    void SetCellSize(float size) { _cellSize = size > 0.0f ? size : 1.0f; }

    /// Takes `r` into this frame's batches when its material selects a registered shader;
    /// false when it does not (the caller draws it the plain way).
    bool Add(const Renderer& r, const Material& material, const std::shared_ptr<Mesh>& mesh);
    /// Starts a frame: every cell empties, ready for `Add`.
    void BeginFrame(std::uint64_t frame);
    /// Sends the GPU what changed in each cell since the frame before.
    void Upload();
    /// Draws the cells of every batch on a layer in `cullingMask` that `frustum` touches.
    void Draw(std::uint32_t cullingMask, const Mat4& viewProj, const Frustum& frustum,
              const LightUniforms& light);
    /// Ends a frame: lets go of the frame's meshes and, every so often, of long-unused batches.
    void EndFrame(std::uint64_t pruneAfterFrames);

private:
    struct Shader;
    struct Cell;
    struct Batch;
    struct CellKey {
        std::int32_t x, y, z;
        bool operator==(const CellKey&) const = default;
    };
    struct CellKeyHash {
        size_t operator()(const CellKey& k) const;
    };

    int ShaderFor(const Material& material);
    Batch& BatchFor(int shader, const Material& material, const std::shared_ptr<Mesh>& mesh,
                    std::uint8_t layer);
    void UploadCell(Cell& cell);
    template <typename Pred> void DropBatches(Pred drop);
    void DrawBatch(Batch& batch, const Mat4& viewProj, const Frustum& frustum, const LightUniforms& light);

    GlMeshCache& _meshes;
    GlTextureCache& _textures;
    RenderStats& _stats;
    int _mainTexId = 0;
    float _cellSize = 2.0f;
    std::uint64_t _frame = 0;
    std::vector<std::unique_ptr<Shader>> _shaders;
    std::vector<std::unique_ptr<Batch>> _batches;
    // The last lookups, since neighbouring renderers almost always share them.
    const Material* _lastMaterial = nullptr;
    int _lastShader = -1;
    Batch* _lastBatch = nullptr;
};

} // namespace eng
