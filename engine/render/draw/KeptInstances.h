// The instanced renderers of large, still parts of a scene (a lawn of a million tufts), kept in
// their cells from frame to frame so that a frame's walk of the scene need not enter them.
//
// A part is kept at an object with at least `kMinChildren` children whose whole hierarchy holds
// no camera, label, particle burst or plainly drawn renderer: its renderers ("members", in the
// order the scene's walk meets them) are placed in kept cells of their batches (their own key,
// InstanceCellKey::keeper), in that order. A frame then looks again only at
//   - what the scene's change log lists: a member whose pose, active state, layer or enabled flag
//     changed moves to its new cell and both cells are staged again; a change of structure inside
//     a part, or anything at or above it, makes the whole part again;
//   - the cells some camera sees (their kept boxes against the cameras' view volumes): staged
//     again, so a change of a renderer's own values (its colour, its mesh, `visible`) shows as
//     soon as it can be seen.
// A kept cell keeps its members in the walk's order, so its values are those a full walk gives.
#pragma once

#include "engine/core/ObjectId.h"
#include "engine/core/SceneChangeLog.h"
#include "engine/math/Frustum.h"
#include "engine/render/draw/InstanceBatches.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

class Behaviour;
class Object;
class Scene;
class Transform;

class KeptInstances {
public:
    static constexpr size_t kMinChildren = 64;

    /// What a behaviour is to the scene's walk: nothing drawn, an instanced or plain renderer
    /// (told apart here), or something else the walk must meet every frame.
    enum class Role : std::uint8_t { Ignored, Renderer, Walked };
    using RoleOf = std::function<Role(const Behaviour&)>;

    /// A camera's view volume and the layers it sees, for staging the cells it sees again.
    struct View {
        Frustum frustum;
        std::uint32_t mask = 0;
    };

    explicit KeptInstances(RoleOf roleOf) : _roleOf(std::move(roleOf)) {}

    /// Before the frame's walk: reads the scene's changes since the last frame.
    void BeginFrame(Scene& scene, InstanceBatches& batches);
    /// Whether the part at `t` (active, met by the walk, with kMinChildren children or more) is
    /// kept here; its batches are then drawn this frame and the walk skips it.
    bool Visit(const Transform& t, InstanceBatches& batches);
    /// After the walk, before Settle: stages again the kept cells a view sees and those the
    /// changes touched.
    void Restage(const std::vector<View>& views, InstanceBatches& batches);

private:
    struct Member {
        const Renderer* renderer = nullptr;
        InstanceBatch* batch = nullptr; ///< where it was last drawn (nullptr: not yet)
        std::uint32_t cell = 0;
    };
    struct CellRef {
        InstanceBatch* batch = nullptr;
        std::uint32_t cell = 0;
        bool operator==(const CellRef&) const = default;
    };
    struct Part {
        ObjectId id;
        const Object* object = nullptr; ///< the top's object, while `id` still names it
        const Transform* top = nullptr;
        std::uint32_t keeper = 0;
        bool stale = true;         ///< to be made again at the next visit
        bool kept = false;         ///< made, and every renderer in it is instanced
        bool remake = false;       ///< a member is no longer instanced: made again at the next visit
        std::uint64_t version = 0; ///< the batches' version it was made in
        std::uint64_t visited = 0; ///< the last frame the walk met it
        std::vector<Member> members;
        std::vector<std::pair<const Renderer*, std::uint32_t>> byRenderer; ///< sorted
        std::vector<CellRef> cells;
        std::vector<std::pair<InstanceBatch*, std::shared_ptr<Mesh>>> batches;
    };

    static void Forget(Part& part);
    static void Empty(Part& part);
    void Apply(const SceneChangeLog::Entry& change, const Scene& scene);
    void Make(Part& part, InstanceBatches& batches);
    /// Places `member` where it is now drawn; `touch`: its cells are staged again this frame.
    void Rehome(Part& part, std::uint32_t member, InstanceBatches& batches, bool touch = true);
    void RehomeBelow(Part& part, const Transform& t);
    void Touch(Part& part, CellRef cell);
    void StageCell(Part& part, CellRef ref, InstanceBatches& batches);

    RoleOf _roleOf;
    std::unique_ptr<SceneChangeLog> _log;
    std::vector<SceneChangeLog::Entry> _changes;
    std::vector<std::unique_ptr<Part>> _parts;
    std::vector<std::pair<Part*, CellRef>> _touched;     ///< cells to stage again this frame
    std::vector<std::pair<Part*, CellRef>> _staging;     ///< those being staged
    std::vector<std::pair<Part*, std::uint32_t>> _moved; ///< members to place again
    std::vector<const Transform*> _stack;
    std::uint32_t _nextKeeper = 1;
    std::uint64_t _frame = 0;
};

} // namespace eng
