/*
 * Groups renderers of the same layout, material, mesh and layer into batches, and splits each
 * batch into grid cells holding packed floats per instance. A frame runs BeginFrame, then Add and
 * any restaging of kept cells, then Settle, then EndFrame. Staging fills a cell's `_staged`;
 * Settle compares it with the values of the frame before and records which floats changed. Dropped
 * batches leave their backend buffers in `_released` until TakeReleased hands them over.
 */
#include "engine/render/draw/InstanceBatches.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// Rounds down rather than towards zero, so the cells on both sides of the origin are equally
// large: with size 10, -3 falls in cell -1 and 3 in cell 0. The clamp comes before the cast
// because converting a float outside the integer's range is undefined.
std::int32_t CellIndex(float v, float size) {
    const float c = std::floor(v / size);
    // Far-flung or broken positions share the outermost cells rather than overflowing.
    return static_cast<std::int32_t>(std::clamp(std::isfinite(c) ? c : 0.0f, -1e9f, 1e9f));
}

} // namespace

size_t InstanceBatch::KeyHash::operator()(const InstanceCellKey& k) const {
    const auto mix = [](std::uint64_t h, std::uint32_t v) { return (h ^ v) * 0x100000001B3ull; };
    std::uint64_t h = 0xCBF29CE484222325ull;
    // Each step multiplies after the xor, so the order of the fields matters to the hash. The
    // keeper takes part because kept and per-frame cells can share a grid position.
    h = mix(mix(mix(mix(h, static_cast<std::uint32_t>(k.x)), static_cast<std::uint32_t>(k.y)),
                static_cast<std::uint32_t>(k.z)),
            k.keeper);
    return static_cast<size_t>(h);
}

// ---- Layouts --------------------------------------------------------------------------------

int InstanceBatches::SetLayout(const std::string& name, const std::vector<InstanceAttribute>& attributes) {
    Layout layout{name, attributes, FloatsPerInstance(attributes), true};
    for (size_t i = 0; i < _layouts.size(); ++i)
        if (_layouts[i].name == name) {
            // Replaced in place, so the layout's index stays the same for whoever holds it.
            _layouts[i] = std::move(layout);
            // Batches of the old layout pack their instances the old way: start them afresh.
            const int index = static_cast<int>(i);
            ++_version;
            DropBatches([&](const InstanceBatch& b) { return b.layout == index; });
            return index;
        }
    _layouts.push_back(std::move(layout));
    // The remembered material may have been looked up without success; the new layout could now
    // match it.
    _lastMaterial = nullptr;
    ++_version;
    return static_cast<int>(_layouts.size() - 1);
}

// Indices above the removed one go down by one, so a caller must renew those it holds.
void InstanceBatches::RemoveLayout(int index) {
    _layouts.erase(_layouts.begin() + index);
    // Layout indices after the removed one shift: no batch may keep an old index.
    DropBatches([](const InstanceBatch&) { return true; });
}

void InstanceBatches::SetLayoutReady(int index, bool ready) {
    _layouts[static_cast<size_t>(index)].ready = ready;
    _lastMaterial = nullptr;
    ++_version;
}

// The answer for the last material is remembered, including -1 for none, which makes runs of one
// material cheap. Whatever alters the layouts must reset `_lastMaterial`, or an outdated index is
// returned.
int InstanceBatches::LayoutFor(const Material& material) {
    if (&material == _lastMaterial) return _lastLayout;
    _lastMaterial = &material;
    _lastLayout = -1;
    for (size_t i = 0; i < _layouts.size(); ++i)
        if (_layouts[i].ready && _layouts[i].name == material.shader) {
            _lastLayout = static_cast<int>(i);
            break;
        }
    return _lastLayout;
}

template <typename Pred> void InstanceBatches::DropBatches(Pred drop) {
    _lastMaterial = nullptr;
    // Points into a batch that may be erased below, so it is forgotten first.
    _lastBatch = nullptr;
    std::erase_if(_batches, [&](const std::unique_ptr<InstanceBatch>& b) {
        if (!drop(*b)) return false;
        ++_version;
        for (const InstanceCell& c : b->cells)
            if (c.backendBuffer) _released.push_back(c.backendBuffer);
        return true;
    });
}

void InstanceBatches::Clear() {
    DropBatches([](const InstanceBatch&) { return true; });
}

std::vector<std::uint32_t> InstanceBatches::TakeReleased() {
    std::vector<std::uint32_t> out;
    // The swap empties `_released`, so each buffer is handed over once.
    out.swap(_released);
    return out;
}

// ---- Gathering ------------------------------------------------------------------------------

void InstanceBatches::BeginFrame(std::uint64_t frame) {
    _frame = frame;
    _lastMaterial = nullptr;
    _lastBatch = nullptr;
    for (std::unique_ptr<InstanceBatch>& b : _batches)
        for (InstanceCell& c : b->cells) {
            if (c.key.keeper) {
                c.changed = false; // kept as they are unless restaged
                continue;
            }
            // Only the staging is emptied; `values` keeps the last frame's floats for SettleCell
            // to compare with.
            c._staged.clear();
            c.renderers.clear();
        }
}

InstanceBatch& InstanceBatches::BatchFor(int layout, const Material& material,
                                         const std::shared_ptr<Mesh>& mesh, std::uint8_t layer) {
    const auto matches = [&](const InstanceBatch& b) {
        return b.material == &material && b.mesh == mesh.get() && b.layer == layer && b.layout == layout;
    };
    if (_lastBatch && matches(*_lastBatch)) return *_lastBatch;
    for (std::unique_ptr<InstanceBatch>& b : _batches)
        if (matches(*b)) return *(_lastBatch = b.get());
    // Held by pointer, so `_lastBatch` and returned references stay valid when `_batches` grows.
    auto batch = std::make_unique<InstanceBatch>();
    batch->layout = layout;
    batch->material = &material;
    batch->mesh = mesh.get();
    batch->layer = layer;
    _batches.push_back(std::move(batch));
    return *(_lastBatch = _batches.back().get());
}

InstanceBatch* InstanceBatches::BatchOf(const Renderer& r, const Material& material,
                                        const std::shared_ptr<Mesh>& mesh) {
    const int layout = LayoutFor(material);
    if (layout < 0) return nullptr;
    return &BatchFor(layout, material, mesh, r.object().layer());
}

void InstanceBatches::MarkUsed(InstanceBatch& batch, const std::shared_ptr<Mesh>& mesh) {
    // The batch is matched by raw mesh pointer; this reference keeps the mesh alive until EndFrame
    // lets go of it.
    if (!batch.meshRef) batch.meshRef = mesh;
    batch.lastUsedFrame = _frame;
}

InstanceCellKey InstanceBatches::KeyAt(const Vec3& at, std::uint32_t keeper) const {
    return {CellIndex(at.x, _cellSize), CellIndex(at.y, _cellSize), CellIndex(at.z, _cellSize), keeper};
}

// Returns an index, not a reference, since adding a cell can move the others in memory.
size_t InstanceBatches::CellAt(InstanceBatch& batch, const Vec3& at, std::uint32_t keeper) {
    const InstanceCellKey key = KeyAt(at, keeper);
    if (batch.cells.empty() || !(batch.cells[batch._lastCell].key == key)) {
        // The size before the insertion is the new cell's index: with three cells present, a new
        // key maps to 3.
        auto [it, inserted] = batch._cellIndex.try_emplace(key, batch.cells.size());
        if (inserted) {
            batch.cells.emplace_back();
            batch.cells.back().key = key;
        }
        batch._lastCell = it->second;
    }
    return batch._lastCell;
}

void InstanceBatches::Stage(const InstanceBatch& batch, InstanceCell& cell, const Renderer& r,
                            const Mat4& world) {
    cell.renderers.push_back(&r);
    // Floats are packed in the layout's attribute order: a world matrix followed by a colour takes
    // 16 + 4 = 20 floats per instance.
    for (const InstanceAttribute& a : _layouts[static_cast<size_t>(batch.layout)].attributes) {
        if (a.value == InstanceValue::WorldMatrix) {
            cell._staged.insert(cell._staged.end(), &world[0][0], &world[0][0] + 16);
        } else {
            const Color& c = r.color;
            cell._staged.insert(cell._staged.end(), {c.r, c.g, c.b, c.a});
        }
    }
}

// Empties a kept cell to be staged anew; without the flag Settle would pass over it.
void InstanceBatches::Restage(InstanceCell& cell) {
    cell._staged.clear();
    cell.renderers.clear();
    cell._restaged = true;
}

bool InstanceBatches::Add(const Renderer& r, const Material& material, const std::shared_ptr<Mesh>& mesh) {
    InstanceBatch* batch = BatchOf(r, material, mesh);
    if (!batch) return false;
    MarkUsed(*batch, mesh);
    const Mat4 world = r.transform().localToWorldMatrix();
    // The matrix's translation column picks the cell, so a mesh belongs to the cell of its origin
    // even when it reaches into others. Keeper 0 marks a cell that is gathered again each frame.
    Stage(*batch, batch->cells[CellAt(*batch, Vec3(world[3]), 0)], r, world);
    return true;
}

// ---- Settling -------------------------------------------------------------------------------

void InstanceBatches::Settle() {
    for (std::unique_ptr<InstanceBatch>& b : _batches) {
        if (!UsedThisFrame(*b)) continue;
        for (InstanceCell& c : b->cells) {
            // A kept cell that was not restaged has no fresh staging; settling it could replace
            // its values with an empty list.
            if (c.key.keeper && !c._restaged) continue;
            c._restaged = false;
            SettleCell(c);
        }
    }
}

void InstanceBatches::SettleCell(InstanceCell& cell) {
    std::vector<float>& now = cell._staged;
    std::vector<float>& before = cell.values;
    const size_t n = now.size();
    cell.changed = false;
    if (n == before.size() && std::memcmp(now.data(), before.data(), n * sizeof(float)) == 0) {
        std::swap(now, before); // the same values: keep both allocations in use
        return;
    }
    // The first and one past the last float that differ from the frame before (compared as
    // bits, so a NaN that stays a NaN is no change).
    const auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; };
    const size_t common = std::min(n, before.size());
    const size_t first =
        static_cast<size_t>(std::mismatch(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(common),
                                          before.begin(), sameBits)
                                .first -
                            now.begin());
    size_t end = n;
    // Trimming from the back needs equal lengths. From 1 2 3 4 to 1 9 3 4 the changed range is 1
    // to 2; growing from three floats to five with the same start gives 3 to 5. A list that only
    // lost its tail gives an empty range, yet counts as changed.
    if (n == before.size())
        while (end > first && sameBits(now[end - 1], before[end - 1]))
            --end;
    cell.changed = true;
    cell.changedFirst = first;
    cell.changedEnd = end;

    // The box changes only with the instances, so it is made again only here.
    cell.bounds = Aabb{};
    for (size_t i = 0; i < cell.renderers.size(); ++i) {
        const Aabb box = cell.renderers[i]->bounds();
        // The first box is assigned, so the default box never becomes part of the union.
        if (i == 0)
            cell.bounds = box;
        else
            cell.bounds.Encapsulate(box);
    }
    // Swapping keeps both allocations: the next frame refills the staging without allocating.
    std::swap(now, before);
    now.clear();
}

void InstanceBatches::EndFrame(std::uint64_t pruneAfterFrames) {
    for (std::unique_ptr<InstanceBatch>& b : _batches)
        b->meshRef.reset();
    // Pruning runs only on multiples of the interval, and 0 turns it off. With 60, a batch last
    // used in frame 59 is dropped at frame 120 (61 frames old), while one last used in frame 60
    // stays until frame 180.
    if (pruneAfterFrames == 0 || _frame % pruneAfterFrames != 0) return;
    DropBatches([&](const InstanceBatch& b) { return _frame - b.lastUsedFrame > pruneAfterFrames; });
}

} // namespace eng
