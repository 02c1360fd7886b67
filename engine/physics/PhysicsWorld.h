// The world of trigger volumes: shapes placed by world matrices, found by a hashed grid, with the
// contacts that begin in each step and ray casts for picking. It knows nothing of scene objects;
// each volume carries a 64-bit user value through which its owner finds it again.
//
// A step tests only the volumes that changed since the previous one (moved, reshaped, added or
// switched on) against their neighbourhood, so volumes that stay put cost nothing. A volume that
// moved is tested along its whole path from its previous pose, so no speed carries it through a
// thin volume unseen. A volume costs a 104-byte record plus about 42 bytes of grid (which keeps
// its box).
#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ContactPairs.h"
#include "engine/physics/Overlap.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shape.h"
#include "engine/physics/SpatialHash.h"
#include "engine/physics/VolumeId.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace eng {

/// Says whether a volume may be hit by a ray; an empty filter accepts every volume.
using RaycastFilter = std::function<bool(VolumeId id, uint64_t user)>;

class PhysicsWorld {
public:
    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds a volume on contact layer `layer` (0 to 31) meeting the layers in `meets` (see
    /// SetFilter); when enabled, its contacts with volumes it already overlaps begin at the next
    /// Step. Throws std::invalid_argument for a bad `shape`, a non-finite `world` or a bad layer.
    VolumeId Add(const Shape& shape, const Mat4& world, uint64_t user, bool enabled, uint32_t layer = 0,
                 uint32_t meets = ~0u);
    /// Removes a volume and its contacts without reporting anything. False for an id that is not
    /// (or no longer) in the world.
    bool Remove(VolumeId id);
    /// Makes room for `count` volumes in all, so that adding many at once (a lawn) moves the
    /// storage once, not at every doubling.
    void Reserve(size_t count);
    /// Places a volume; its path from the pose it had at the last Step is tested at the next one.
    /// Volumes placed between two steps with the same nonzero `carrier` (always the same one)
    /// were carried together by one thing, keeping their poses relative to each other: no
    /// contact between them begins or ends at the next step, and their pair is not tested.
    void SetWorld(VolumeId id, const Mat4& world, uint64_t carrier = 0);
    /// Switches a volume on or off. Off drops its contacts at once; on begins contacts with what it
    /// overlaps at the next Step.
    /// Places the volume at `world` without sweeping the way there: a placement, not a motion,
    /// so only contacts at the new pose can begin.
    void Teleport(VolumeId id, const Mat4& world);
    void SetEnabled(VolumeId id, bool enabled);
    /// Replaces a volume's shape; contacts it loses end and new overlaps begin at the next Step.
    void SetShape(VolumeId id, const Shape& shape);
    /// Puts the volume on `layer` (0 to 31); two volumes can meet only when each one's `meets`
    /// mask holds the other's layer. Both default to "everything".
    void SetFilter(VolumeId id, uint32_t layer, uint32_t meets);

    /// Whether `id` refers to a volume of this world.
    bool Contains(VolumeId id) const;
    bool IsEnabled(VolumeId id) const;
    Mat4 World(VolumeId id) const;
    const Shape& GetShape(VolumeId id) const;
    uint64_t User(VolumeId id) const;
    /// Conservative world box of the volume's current pose.
    Aabb Bounds(VolumeId id) const;
    /// Whether `a` and `b` are in a contact that began and has not ended.
    bool InContact(VolumeId a, VolumeId b) const;
    /// Number of volumes.
    size_t VolumeCount() const { return _count; }

    /// Finds every pair of enabled volumes that begins to touch in this step and returns them in
    /// `begun` (cleared first). A pair is reported once when it begins; it begins again only after
    /// it has separated. Every contact of the step is found before any is returned, so whatever the
    /// caller does while delivering them cannot hide another.
    void Step(std::vector<Contact>& begun);
    /// Takes in the volumes' new poses and shapes for raycasts only, finding no contacts: for a
    /// world of hit volumes that rays meet and nothing else does.
    void Commit();

    /// The nearest enabled volume that `ray` enters within `maxDistance` and `filter` accepts.
    /// The direction need not be normalised (it must not be zero). Volumes holding the ray's
    /// origin are not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                      const RaycastFilter& filter = {}) const;

    /// Heap bytes held for the volumes and the grid (contacts not counted).
    size_t MemoryBytes() const;
    /// Bytes of one volume's record.
    static constexpr size_t VolumeRecordBytes();

private:
    enum Flags : uint32_t {
        kAlive = 1,
        kEnabled = 2,
        kDirty = 4,        // queued for the next step
        kMoved = 8,        // placed since the last step; its pose then is in _moves[moveSlot]
        kSweepable = 16,   // it was enabled at the last step, so its motion since then is swept
        kInWork = 32,      // being tested in the current step
        kReshaped = 64,    // its shape or its filter changed since the last step
        kPosedLast = 128,  // it moved in the last step; its pose then is in _lastPrepared[moveSlot]
        kBinnedPath = 256, // the grid holds it under the path of its last motion, not its pose
    };
    static constexpr uint32_t kGenerationMask = 0xFFFFFFu;

    // Kept small: a large scene holds a million of these. The box the grid holds a volume
    // under (Binned) is its pose at the last step, or the path that led there, so it stays valid
    // however often the volume is placed in between; Raycast looks at volumes changed since then
    // on their own.
    struct Volume {
        Affine world{1.0f};
        Shape shape;
        uint64_t user = 0;
        uint32_t generation = 0; ///< below kGenerationMask
        uint32_t moveSlot = 0;
        uint32_t meets = ~0u; ///< the layers whose volumes it can meet (bit n for layer n)
        uint16_t flags = 0;
        uint8_t layer = 0;
    };

    Volume& Get(VolumeId id);
    const Volume& Get(VolumeId id) const;
    VolumeId IdOf(uint32_t index) const { return VolumeId{index, _volumes[index].generation}; }
    void MarkDirty(uint32_t index);
    // Puts the volume in the grid under the box of its pose now, or under the path of its motion.
    void Rebin(uint32_t index, const Aabb& box);
    void RebinPath(uint32_t index, const Aabb& path);
    const Aabb& Binned(uint32_t index) const { return _grid.BoxOf(index); }
    void DropContacts(uint32_t index);
    void KeepPosesForNextStep();
    static Aabb CurrentBounds(const Volume& v);

    std::vector<Volume> _volumes;
    std::vector<uint32_t> _free;
    size_t _count = 0;
    SpatialHash _grid;
    std::vector<uint32_t> _dirty;
    // Pose at the last step of each volume placed since, and its sampled path once a step needs it.
    struct Moved {
        Affine world;
        int32_t motion = -1;
        uint64_t carrier = 0; ///< what carried it since (zero: unknown or more than one thing)
        int32_t posed = -1;   ///< its entry in _lastPrepared: that pose made once already
    };
    std::vector<Moved> _moves;
    std::vector<ShapeMotion> _motions;
    size_t _motionCount = 0;
    ContactPairs _pairs;
    // Scratch of Step, kept to avoid allocating every frame.
    std::vector<uint32_t> _work;
    std::vector<PreparedShape> _prepared; ///< per mover in _work: its pose now, prepared
    std::vector<uint32_t> _preparedOwner; ///< per entry of _prepared: its volume
    std::vector<uint32_t> _slotOf;        ///< per mover in _work: its entry in _prepared
    // The movers' poses of the last step: where the next motion of each starts.
    std::vector<PreparedShape> _lastPrepared;
    std::vector<uint32_t> _lastOwner;
    std::vector<uint32_t> _candidates;
    std::vector<uint64_t> _separated;
};

constexpr size_t PhysicsWorld::VolumeRecordBytes() {
    return sizeof(Volume);
}

} // namespace eng
