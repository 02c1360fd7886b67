#include "engine/render/draw/KeptInstances.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {
namespace {

void InsertSorted(std::vector<std::uint32_t>& list, std::uint32_t v) {
    const auto at = std::lower_bound(list.begin(), list.end(), v);
    if (at == list.end() || *at != v) list.insert(at, v);
}

void EraseSorted(std::vector<std::uint32_t>& list, std::uint32_t v) {
    const auto at = std::lower_bound(list.begin(), list.end(), v);
    if (at != list.end() && *at == v) list.erase(at);
}

// Empties every kept cell of `keeper`, found by its key (for when the part's own list may name
// batches that are gone), and lists those that are left in `found`.
template <typename Ref>
void EmptyCellsOf(std::uint32_t keeper, InstanceBatches& batches, std::vector<Ref>& found) {
    for (std::unique_ptr<InstanceBatch>& b : batches.batches())
        for (size_t i = 0; i < b->cells.size(); ++i) {
            InstanceCell& c = b->cells[i];
            if (c.key.keeper != keeper) continue;
            c.keptMembers.clear();
            InstanceBatches::Restage(c);
            found.push_back({b.get(), static_cast<std::uint32_t>(i)});
        }
}

// A list grown by a rare large step (a part made, every cell seen) gives its room back.
template <typename T> void LetGoOfScratch(std::vector<T>& list) {
    constexpr size_t kKeptRoom = 4096;
    if (list.capacity() > kKeptRoom && list.size() <= kKeptRoom) {
        list.shrink_to_fit();
        list.reserve(kKeptRoom);
    }
}

} // namespace

// ---- Reading the changes --------------------------------------------------------------------

void KeptInstances::BeginFrame(Scene& scene, InstanceBatches& batches) {
    ++_frame;
    if (!_log || _log->scene() != &scene) {
        // Another scene (or the first): nothing kept belongs to it.
        for (const std::unique_ptr<Part>& p : _parts)
            EmptyCellsOf(p->keeper, batches, p->cells);
        _parts.clear();
        _moved.clear();
        _log = std::make_unique<SceneChangeLog>(scene);
        return;
    }
    const bool complete = _log->Take(_changes);
    std::erase_if(_parts, [&](const std::unique_ptr<Part>& p) {
        if (p->version != batches.version()) {
            // The batches were dropped or their layouts changed: the cells may be gone. Those
            // left are used again, so a part's cells are never made twice.
            p->cells.clear();
            EmptyCellsOf(p->keeper, batches, p->cells);
            Forget(*p);
        }
        if (scene.Get(p->id) == p->object) return false;
        Empty(*p); // its top was destroyed
        return true;
    });
    _moved.clear();
    for (const std::unique_ptr<Part>& p : _parts)
        if (!complete) Empty(*p);
    if (!complete) return;
    for (const SceneChangeLog::Entry& change : _changes)
        Apply(change, scene);
}

void KeptInstances::Apply(const SceneChangeLog::Entry& change, const Scene& scene) {
    const Object* o = scene.Get(change.id);
    if (!o) return;
    const Transform& t = o->transform();
    for (const std::unique_ptr<Part>& p : _parts) {
        Part& part = *p;
        if (part.stale) continue;
        if (!part.kept) {
            // Walked every frame: only a change of what it holds can make it a part to keep.
            if (change.kind == SceneChangeLog::Kind::Structure && t.IsChildOf(*part.top)) part.stale = true;
            continue;
        }
        if (part.top->IsChildOf(t)) {
            Empty(part); // at or above the part: all of it may have moved or switched
        } else if (t.IsChildOf(*part.top)) {
            if (change.kind == SceneChangeLog::Kind::Structure)
                Empty(part);
            else
                RehomeBelow(part, t);
        }
    }
}

void KeptInstances::RehomeBelow(Part& part, const Transform& t) {
    _stack.clear();
    _stack.push_back(&t);
    while (!_stack.empty()) {
        const Transform* n = _stack.back();
        _stack.pop_back();
        for (const auto& owned : n->object().behaviours()) {
            if (_roleOf(*owned) != Role::Renderer) continue;
            const auto* r = static_cast<const Renderer*>(owned.get());
            const auto at = std::lower_bound(part.byRenderer.begin(), part.byRenderer.end(),
                                             std::pair<const Renderer*, std::uint32_t>(r, 0));
            if (at != part.byRenderer.end() && at->first == r) _moved.emplace_back(&part, at->second);
        }
        for (const Transform* c : n->children())
            _stack.push_back(c);
    }
}

// ---- Parts ----------------------------------------------------------------------------------

void KeptInstances::Forget(Part& part) {
    part.members.clear();
    part.byRenderer.clear();
    part.batches.clear();
    part.stale = true;
    part.kept = false;
    part.remake = false;
}

void KeptInstances::Empty(Part& part) {
    for (const CellRef& ref : part.cells) {
        InstanceCell& cell = ref.batch->cells[ref.cell];
        cell.keptMembers.clear();
        InstanceBatches::Restage(cell);
    }
    Forget(part);
}

bool KeptInstances::Visit(const Transform& t, InstanceBatches& batches) {
    Part* part = nullptr;
    for (const std::unique_ptr<Part>& p : _parts)
        if (p->top == &t) part = p.get();
    if (!part) {
        auto made = std::make_unique<Part>();
        made->id = t.object().id();
        made->object = &t.object();
        made->top = &t;
        made->keeper = _nextKeeper++;
        part = _parts.emplace_back(std::move(made)).get();
    }
    if (part->stale || part->remake) Make(*part, batches);
    if (!part->kept) return false;
    for (const auto& [batch, mesh] : part->batches)
        batches.MarkUsed(*batch, mesh);
    part->visited = _frame;
    return true;
}

void KeptInstances::Make(Part& part, InstanceBatches& batches) {
    Empty(part);
    part.stale = false;
    part.version = batches.version();
    // Every renderer below, in the order the scene's walk meets them, whether drawn now or not.
    _stack.clear();
    _stack.push_back(part.top);
    while (!_stack.empty()) {
        const Transform* n = _stack.back();
        _stack.pop_back();
        for (const auto& owned : n->object().behaviours()) {
            const Role role = _roleOf(*owned);
            if (role == Role::Ignored) continue;
            const auto* r = static_cast<const Renderer*>(owned.get());
            const Material* mat = role == Role::Renderer ? r->sharedMaterial() : nullptr;
            if (!mat || !batches.IsInstanced(*mat)) {
                Forget(part); // the walk must meet it every frame
                part.stale = false;
                return;
            }
            part.members.push_back({r, nullptr, 0});
        }
        const auto& children = n->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            _stack.push_back(*it);
    }
    // A lawn's part is made once and then kept: no room to spare, no scratch left behind.
    part.members.shrink_to_fit();
    LetGoOfScratch(_stack);
    part.byRenderer.reserve(part.members.size());
    for (size_t i = 0; i < part.members.size(); ++i)
        part.byRenderer.emplace_back(part.members[i].renderer, static_cast<std::uint32_t>(i));
    std::sort(part.byRenderer.begin(), part.byRenderer.end());
    part.kept = true;
    for (size_t i = 0; i < part.members.size(); ++i)
        Rehome(part, static_cast<std::uint32_t>(i), batches, false);
    for (const CellRef& ref : part.cells)
        Touch(part, ref); // each cell once, not once for each of its members
}

// ---- Placing members ------------------------------------------------------------------------

void KeptInstances::Rehome(Part& part, std::uint32_t m, InstanceBatches& batches, bool touch) {
    Member& member = part.members[m];
    const Renderer& r = *member.renderer;
    if (!r.IsDrawn()) {
        // It stays listed where it was drawn last: seen again there when it shows.
        if (member.batch && touch) Touch(part, {member.batch, member.cell});
        return;
    }
    const std::shared_ptr<Mesh>& mesh = r.ResolvedMesh();
    const Material* mat = r.sharedMaterial();
    InstanceBatch* batch = mat ? batches.BatchOf(r, *mat, mesh) : nullptr;
    if (!batch) {
        part.remake = true; // no longer instanced: the walk takes the part from the next frame
        return;
    }
    if (std::find_if(part.batches.begin(), part.batches.end(),
                     [&](const auto& b) { return b.first == batch; }) == part.batches.end())
        part.batches.emplace_back(batch, mesh);
    batches.MarkUsed(*batch, mesh);
    const size_t cellsBefore = batch->cells.size();
    const Mat4 world = r.transform().localToWorldMatrix();
    const CellRef to{batch, static_cast<std::uint32_t>(batches.CellAt(*batch, Vec3(world[3]), part.keeper))};
    if (batch->cells.size() != cellsBefore) part.cells.push_back(to);
    if (member.batch && !(CellRef{member.batch, member.cell} == to)) {
        EraseSorted(member.batch->cells[member.cell].keptMembers, m);
        if (touch) Touch(part, {member.batch, member.cell});
    }
    InsertSorted(batch->cells[to.cell].keptMembers, m);
    member.batch = batch;
    member.cell = to.cell;
    if (touch) Touch(part, to);
}

void KeptInstances::Touch(Part& part, CellRef cell) {
    _touched.emplace_back(&part, cell);
}

// ---- Staging --------------------------------------------------------------------------------

void KeptInstances::Restage(const std::vector<View>& views, InstanceBatches& batches) {
    for (const std::unique_ptr<Part>& p : _parts)
        if (p->kept && p->visited != _frame) Empty(*p); // not met by the walk: not drawn
    for (const std::unique_ptr<Part>& p : _parts) {
        if (!p->kept) continue;
        for (const CellRef& ref : p->cells) {
            const InstanceCell& cell = ref.batch->cells[ref.cell];
            if (cell.count() == 0) continue;
            for (const View& v : views)
                if (((v.mask >> ref.batch->layer) & 1u) && v.frustum.Intersects(cell.bounds)) {
                    Touch(*p, ref);
                    break;
                }
        }
    }
    while (!_moved.empty() || !_touched.empty()) {
        for (const auto& [part, m] : _moved)
            if (part->kept) Rehome(*part, m, batches);
        _moved.clear();
        std::sort(_touched.begin(), _touched.end(), [](const auto& a, const auto& b) {
            return a.second.batch != b.second.batch ? a.second.batch < b.second.batch
                                                    : a.second.cell < b.second.cell;
        });
        _touched.erase(std::unique(_touched.begin(), _touched.end()), _touched.end());
        _staging.swap(_touched);
        _touched.clear();
        for (const auto& [part, ref] : _staging)
            if (part->kept) StageCell(*part, ref, batches);
    }
    LetGoOfScratch(_staging);
    LetGoOfScratch(_touched);
}

void KeptInstances::StageCell(Part& part, CellRef ref, InstanceBatches& batches) {
    InstanceCell& cell = ref.batch->cells[ref.cell];
    InstanceBatches::Restage(cell);
    for (std::uint32_t m : cell.keptMembers) {
        const Renderer& r = *part.members[m].renderer;
        if (!r.IsDrawn()) continue;
        const Material* mat = r.sharedMaterial();
        InstanceBatch* batch = mat ? batches.BatchOf(r, *mat, r.ResolvedMesh()) : nullptr;
        const Mat4 world = r.transform().localToWorldMatrix();
        if (batch != ref.batch || !(batches.KeyAt(Vec3(world[3]), part.keeper) == cell.key)) {
            _moved.emplace_back(&part, m); // placed again, with the cells it leaves and joins
            continue;
        }
        batches.Stage(*batch, cell, r, world);
    }
}

} // namespace eng
