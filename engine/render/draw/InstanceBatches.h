// The instanced renderers of a frame, batched and split into cells: renderers that share a
// material, a mesh and a layer form a batch, and a batch is split into cubes of world space
// (`cellSize` on each axis) by the renderers' positions. A cell keeps its packed instance values
// and its box from frame to frame, and knows which stretch of its values differs from the frame
// before, so a backend sends only that (nothing while nothing changes) and a camera draws only
// the cells its view volume touches. Plain data: no GL.
//
// A frame: BeginFrame, Add each renderer, Settle (values compared, boxes made again), then the
// draw list reads the batches; EndFrame lets go of the frame's meshes and of long-unused batches.
//
// Kept cells (a nonzero `keeper` in their key) belong to someone who keeps their renderers from
// frame to frame (KeptInstances): BeginFrame leaves them as they are, and only those restaged in
// a frame (Restage, then Stage each renderer) are compared at Settle.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/draw/InstanceLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Material;
class Mesh;
class Renderer;

struct InstanceCellKey {
    std::int32_t x = 0, y = 0, z = 0;
    std::uint32_t keeper = 0; ///< 0: filled by each frame's Add; else whose kept cell it is
    bool operator==(const InstanceCellKey&) const = default;
};

struct InstanceCell {
    InstanceCellKey key;
    std::vector<float> values;              ///< the instances as the backend holds them after Settle
    std::vector<const Renderer*> renderers; ///< this frame's, in instance order
    Aabb bounds;                            ///< the renderers' boxes, made again when `values` change
    bool changed = false;                   ///< `values` differ from the frame before
    size_t changedFirst = 0;                ///< the floats [changedFirst, changedEnd) differ (when `changed`)
    size_t changedEnd = 0;
    std::uint32_t backendBuffer = 0; ///< the backend's name for its copy (0: none yet)
    std::int64_t backendBytes = 0;   ///< the bytes it has room for
    /// A kept cell's keeper's own list (its members homed here, in their order).
    std::vector<std::uint32_t> keptMembers;

    std::int32_t count() const { return static_cast<std::int32_t>(renderers.size()); }

private:
    friend class InstanceBatches;
    std::vector<float> _staged; ///< filled by Add, compared and swapped in by Settle
    bool _restaged = false;     ///< a kept cell staged again this frame
};

struct InstanceBatch {
    int layout = -1; ///< the instance layout (the registered shader) it is drawn with
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    std::uint8_t layer = 0;
    std::shared_ptr<Mesh> meshRef; ///< held for the frame only
    std::vector<InstanceCell> cells;
    std::uint64_t lastUsedFrame = 0;

private:
    friend class InstanceBatches;
    struct KeyHash {
        size_t operator()(const InstanceCellKey& k) const;
    };
    std::unordered_map<InstanceCellKey, size_t, KeyHash> _cellIndex;
    size_t _lastCell = 0;
};

class InstanceBatches {
public:
    /// Sets the layout of the instanced shader `name` (replacing one of that name, whose batches
    /// start afresh) and returns its index. The attributes must have passed CheckInstanceAttributes.
    int SetLayout(const std::string& name, const std::vector<InstanceAttribute>& attributes);
    /// Takes layout `index` out; every batch starts afresh (the later indices shift down).
    void RemoveLayout(int index);
    /// Whether renderers of layout `index` are gathered (its program is ready to draw them).
    void SetLayoutReady(int index, bool ready);
    int layoutCount() const { return static_cast<int>(_layouts.size()); }
    const std::string& layoutName(int index) const { return _layouts[static_cast<size_t>(index)].name; }
    int floatsPerInstance(int index) const { return _layouts[static_cast<size_t>(index)].floats; }

    void SetCellSize(float size) { _cellSize = size > 0.0f ? size : 1.0f; }

    /// Starts a frame: every cell empties, ready for `Add`.
    void BeginFrame(std::uint64_t frame);
    /// Takes `r` into this frame's batches when `material` names a ready layout; false when it
    /// does not (the renderer is drawn the plain way).
    bool Add(const Renderer& r, const Material& material, const std::shared_ptr<Mesh>& mesh);
    /// The batch `r` is drawn in, made when missing, when `material` names a ready layout;
    /// nullptr when it does not (the renderer is drawn the plain way).
    InstanceBatch* BatchOf(const Renderer& r, const Material& material, const std::shared_ptr<Mesh>& mesh);
    /// Whether renderers of `material` are drawn instanced (it names a ready layout).
    bool IsInstanced(const Material& material) { return LayoutFor(material) >= 0; }
    /// The key of the cell of `keeper` holding world position `at`.
    InstanceCellKey KeyAt(const Vec3& at, std::uint32_t keeper) const;
    /// Marks `batch` drawn this frame, holding `mesh` for the frame.
    void MarkUsed(InstanceBatch& batch, const std::shared_ptr<Mesh>& mesh);
    /// The index in `batch.cells` of the cell of `keeper` holding world position `at`, made when missing.
    size_t CellAt(InstanceBatch& batch, const Vec3& at, std::uint32_t keeper);
    /// Appends `r`, whose world matrix is `world`, to the cell's values of this frame.
    void Stage(const InstanceBatch& batch, InstanceCell& cell, const Renderer& r, const Mat4& world);
    /// Empties a kept cell for staging its renderers again; Settle compares it this frame.
    static void Restage(InstanceCell& cell);
    /// Advanced whenever batches are dropped or a layout changes: kept cells are gone or stale.
    std::uint64_t version() const { return _version; }

    /// Compares each cell's values with the frame before and makes the boxes of changed cells again.
    void Settle();
    /// Lets go of the frame's meshes and, every `pruneAfterFrames` frames, of batches unused as long.
    void EndFrame(std::uint64_t pruneAfterFrames);
    /// Drops every batch (their backend buffers are then in `TakeReleased`).
    void Clear();

    /// Every batch, in the order first met; those of this frame have `lastUsedFrame == frame()`.
    const std::vector<std::unique_ptr<InstanceBatch>>& batches() const { return _batches; }
    /// The same, for the backend to record its buffers in the cells.
    std::vector<std::unique_ptr<InstanceBatch>>& batches() { return _batches; }
    std::uint64_t frame() const { return _frame; }
    bool UsedThisFrame(const InstanceBatch& b) const { return b.lastUsedFrame == _frame; }
    /// The backend buffers of dropped cells, for the backend to free; empties the list.
    std::vector<std::uint32_t> TakeReleased();

private:
    struct Layout {
        std::string name;
        std::vector<InstanceAttribute> attributes;
        int floats = 0;
        bool ready = true;
    };
    int LayoutFor(const Material& material);
    InstanceBatch& BatchFor(int layout, const Material& material, const std::shared_ptr<Mesh>& mesh,
                            std::uint8_t layer);
    static void SettleCell(InstanceCell& cell);
    template <typename Pred> void DropBatches(Pred drop);

    float _cellSize = 2.0f;
    std::uint64_t _frame = 0;
    std::uint64_t _version = 0;
    std::vector<Layout> _layouts;
    std::vector<std::unique_ptr<InstanceBatch>> _batches;
    std::vector<std::uint32_t> _released;
    // The last lookups, since neighbouring renderers almost always share them.
    const Material* _lastMaterial = nullptr;
    int _lastLayout = -1;
    InstanceBatch* _lastBatch = nullptr;
};

} // namespace eng
