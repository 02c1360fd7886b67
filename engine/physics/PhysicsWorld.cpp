#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Overlap.h"
#include "engine/physics/PosedShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace eng {

namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

void CheckWorld(const Mat4& world) {
    if (!IsFinite(world)) throw std::invalid_argument("world: matrix entries must be finite");
}

// Entry and exit distances of a ray against a box, clipped to [0, tMax].
bool RayAabb(const Ray& ray, const Aabb& box, float tMax, float& tEnter, float& tExit) {
    float t0 = 0.0f, t1 = tMax;
    for (int i = 0; i < 3; ++i) {
        const float d = ray.direction[i];
        if (std::fabs(d) < 1e-30f) {
            if (ray.origin[i] < box.min[i] || ray.origin[i] > box.max[i]) return false;
            continue;
        }
        float a = (box.min[i] - ray.origin[i]) / d;
        float b = (box.max[i] - ray.origin[i]) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    tEnter = t0;
    tExit = t1;
    return true;
}

} // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::Volume& PhysicsWorld::Get(VolumeId id) {
    return const_cast<Volume&>(static_cast<const PhysicsWorld*>(this)->Get(id));
}

const PhysicsWorld::Volume& PhysicsWorld::Get(VolumeId id) const {
    if (!Contains(id)) throw std::invalid_argument("id: no such volume in this world");
    return _volumes[id.index];
}

bool PhysicsWorld::Contains(VolumeId id) const {
    return !id.IsNull() && id.index < _volumes.size() && _volumes[id.index].generation == id.generation &&
           (_volumes[id.index].flags & kAlive);
}

Aabb PhysicsWorld::CurrentBounds(const Volume& v) {
    return Pose(v.shape, v.world).Bounds();
}

void PhysicsWorld::MarkDirty(uint32_t index) {
    Volume& v = _volumes[index];
    if (v.flags & kDirty) return;
    v.flags |= kDirty;
    _dirty.push_back(index);
}

void PhysicsWorld::Rebin(uint32_t index, const Aabb& box) {
    _volumes[index].flags &= ~kBinnedPath;
    _grid.Move(index, box, _volumes[index].layer);
}

void PhysicsWorld::RebinPath(uint32_t index, const Aabb& path) {
    _volumes[index].flags |= kBinnedPath;
    _grid.Move(index, path, _volumes[index].layer);
}

VolumeId PhysicsWorld::Add(const Shape& shape, const Mat4& world, uint64_t user, bool enabled, uint32_t layer,
                           uint32_t meets) {
    ValidateShape(shape);
    CheckWorld(world);
    if (layer > 31) throw std::invalid_argument("layer: must be from 0 to 31");
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if (_volumes.size() >= 0xFFFFFFF0u) throw std::length_error("PhysicsWorld: too many volumes");
        index = static_cast<uint32_t>(_volumes.size());
        _volumes.emplace_back();
    }
    Volume& v = _volumes[index];
    v.world = ToAffine(world);
    v.shape = shape;
    v.user = user;
    v.layer = static_cast<uint8_t>(layer); // a reused slot keeps nothing of its last volume
    v.meets = meets;
    const uint32_t generation = (v.generation + 1) & kGenerationMask;
    v.generation = generation == 0 ? 1 : generation;
    v.flags = kAlive | (enabled ? kEnabled : 0u);
    _grid.Insert(index, CurrentBounds(v), v.layer);
    ++_count;
    if (enabled) MarkDirty(index);
    return IdOf(index);
}

void PhysicsWorld::Reserve(size_t count) {
    if (count <= _volumes.capacity()) return;
    _volumes.reserve(std::max(count, _volumes.capacity() * 2)); // stays geometric for many small calls
    _grid.Reserve(_volumes.capacity());
}

bool PhysicsWorld::Remove(VolumeId id) {
    if (!Contains(id)) return false;
    Volume& v = _volumes[id.index];
    DropContacts(id.index);
    _grid.Remove(id.index);
    // Entries in _dirty and _moves are left behind; the cleared flags make the step skip them.
    v.flags = 0;
    v.shape = Shape{};
    _free.push_back(id.index);
    --_count;
    return true;
}

void PhysicsWorld::SetWorld(VolumeId id, const Mat4& world, uint64_t carrier) {
    Volume& v = Get(id);
    CheckWorld(world);
    if (!(v.flags & kMoved)) {
        const int32_t posed = (v.flags & kPosedLast) ? static_cast<int32_t>(v.moveSlot) : -1;
        v.moveSlot = static_cast<uint32_t>(_moves.size());
        _moves.push_back(Moved{v.world, -1, carrier, posed});
        v.flags = (v.flags | kMoved) & ~kPosedLast;
    } else if (_moves[v.moveSlot].carrier != carrier) {
        _moves[v.moveSlot].carrier = 0; // moved by different things: nothing is known
    }
    v.world = ToAffine(world);
    MarkDirty(id.index);
}

void PhysicsWorld::Teleport(VolumeId id, const Mat4& world) {
    SetWorld(id, world);
    Get(id).flags &= ~kSweepable; // swept only if still sweepable at the step
}

void PhysicsWorld::SetEnabled(VolumeId id, bool enabled) {
    Volume& v = Get(id);
    if (enabled == static_cast<bool>(v.flags & kEnabled)) return;
    if (enabled) {
        v.flags |= kEnabled;
        MarkDirty(id.index);
    } else {
        v.flags &= ~(kEnabled | kSweepable);
        DropContacts(id.index);
    }
}

void PhysicsWorld::SetFilter(VolumeId id, uint32_t layer, uint32_t meets) {
    if (layer > 31) throw std::invalid_argument("layer: must be from 0 to 31");
    Volume& v = Get(id);
    v.layer = static_cast<uint8_t>(layer);
    v.meets = meets;
    v.flags |= kReshaped;
    MarkDirty(id.index); // pairs the filter now allows may begin
}

void PhysicsWorld::SetShape(VolumeId id, const Shape& shape) {
    Volume& v = Get(id);
    ValidateShape(shape);
    v.shape = shape;
    // The pose the last step made was of the old shape: the next motion must not start from it.
    if (v.flags & kMoved) _moves[v.moveSlot].posed = -1;
    v.flags = (v.flags | kReshaped) & ~kPosedLast;
    MarkDirty(id.index);
}

bool PhysicsWorld::IsEnabled(VolumeId id) const {
    return Get(id).flags & kEnabled;
}
Mat4 PhysicsWorld::World(VolumeId id) const {
    return ToMat4(Get(id).world);
}
const Shape& PhysicsWorld::GetShape(VolumeId id) const {
    return Get(id).shape;
}
uint64_t PhysicsWorld::User(VolumeId id) const {
    return Get(id).user;
}
Aabb PhysicsWorld::Bounds(VolumeId id) const {
    return CurrentBounds(Get(id));
}

bool PhysicsWorld::InContact(VolumeId a, VolumeId b) const {
    return Contains(a) && Contains(b) && _pairs.Has(a.index, b.index);
}

void PhysicsWorld::DropContacts(uint32_t index) {
    _pairs.RemoveAll(index);
}

void PhysicsWorld::Step(std::vector<Contact>& begun) {
    begun.clear();
    _work.clear();
    _separated.clear();
    _motionCount = 0;
    for (uint32_t i : _dirty) {
        Volume& v = _volumes[i];
        if ((v.flags & kAlive) && (v.flags & kDirty) && !(v.flags & kInWork)) {
            v.flags |= kInWork;
            _work.push_back(i);
        }
    }
    _dirty.clear();

    auto sweeps = [](const Volume& v) { return (v.flags & kMoved) && (v.flags & kSweepable); };
    auto previous = [this](uint32_t i) -> const Affine& {
        const Volume& v = _volumes[i];
        return (v.flags & kMoved) ? _moves[v.moveSlot].world : v.world;
    };
    auto motionOf = [this](uint32_t i) -> const ShapeMotion& {
        return _motions[static_cast<size_t>(_moves[_volumes[i].moveSlot].motion)];
    };
    // A mover's pose now is the last of its sampled path.
    auto currentPose = [&](uint32_t i) {
        const Volume& v = _volumes[i];
        if (sweeps(v) && (v.flags & kEnabled)) {
            const ShapeMotion& m = motionOf(i);
            return m.poses[m.steps];
        }
        return Pose(v.shape, v.world);
    };

    // Volumes that moved are binned under their whole path (kept until they move again), so that
    // two movers whose paths cross find each other. Their sampled paths are made once here, and
    // so is each mover's pose now, with what the overlap tests derive from it: movers are few and
    // meet each other often (things carried together). The rest are prepared when met.
    if (_slotOf.size() < _volumes.size()) _slotOf.resize(_volumes.size());
    _prepared.clear();
    _preparedOwner.clear();
    auto keepPrepared = [&](uint32_t i, const PosedShape& now) -> const PreparedShape& {
        _slotOf[i] = static_cast<uint32_t>(_prepared.size());
        _preparedOwner.push_back(i);
        return _prepared.emplace_back(Prepare(now));
    };
    for (uint32_t i : _work) {
        const Volume& v = _volumes[i];
        if (!(v.flags & (kMoved | kReshaped))) continue;
        if (!(v.flags & kEnabled)) {
            Rebin(i, CurrentBounds(v));
        } else if (!sweeps(v)) {
            const PosedShape now = Pose(v.shape, v.world);
            Rebin(i, (v.flags & kMoved) ? keepPrepared(i, now).bounds : now.Bounds());
        } else {
            const Affine& from = previous(i);
            const Affine& to = v.world;
            Moved& moved = _moves[v.moveSlot];
            // Motion records are reused from step to step rather than made anew.
            if (_motionCount == _motions.size()) _motions.emplace_back();
            moved.motion = static_cast<int32_t>(_motionCount);
            ShapeMotion& m = _motions[_motionCount++];
            // A mover that moved in the last step too starts where that step posed it.
            const PreparedShape* start =
                moved.posed >= 0 ? &_lastPrepared[static_cast<size_t>(moved.posed)] : nullptr;
            Motion(v.shape, from, to, SweepSteps(from, to), m, start ? &start->pose : nullptr);
            Aabb path = start ? start->bounds : m.poses[0].Bounds();
            path.Encapsulate(keepPrepared(i, m.poses[m.steps]).bounds);
            RebinPath(i, path);
        }
    }

    // Two volumes carried together since the last step, both on and unchanged, keep whatever
    // they had: their relative pose is the same, so their pair needs no test.
    auto carriedTogether = [this](const Volume& a, const Volume& b) {
        constexpr uint32_t kNeed = kMoved | kSweepable | kEnabled;
        if ((a.flags & (kNeed | kReshaped)) != kNeed || (b.flags & (kNeed | kReshaped)) != kNeed)
            return false;
        const uint64_t carrier = _moves[a.moveSlot].carrier;
        return carrier != 0 && carrier == _moves[b.moveSlot].carrier;
    };

    auto cached = [&](uint32_t i) {
        return (_volumes[i].flags & (kInWork | kMoved | kEnabled)) == (kInWork | kMoved | kEnabled);
    };
    PreparedShape selfScratch, otherScratch;
    auto prepared = [&](uint32_t i, PreparedShape& scratch) -> const PreparedShape& {
        if (cached(i)) return _prepared[_slotOf[i]];
        // A volume left where the grid put it (one at rest, say) has its bounds there already.
        const Volume& v = _volumes[i];
        if (!(v.flags & (kInWork | kBinnedPath))) {
            scratch = Prepare(Pose(v.shape, v.world), Binned(i));
        } else {
            scratch = Prepare(currentPose(i));
        }
        return scratch;
    };

    // Contacts of changed volumes that no longer overlap end here; they must not begin again in the
    // same step just because the path touched on its way out.
    for (uint32_t i : _work) {
        const Volume& v = _volumes[i];
        if (!(v.flags & kEnabled) || !_pairs.Any(i)) continue;
        const PreparedShape& pose = prepared(i, selfScratch);
        _pairs.ForEachPartner(i, [&](uint32_t p) {
            const Volume& o = _volumes[p];
            // A pair of two changed volumes is looked at from the lower index only.
            if ((o.flags & kInWork) && (o.flags & kEnabled) && p < i) return;
            if (carriedTogether(v, o)) return;
            if (!pose.bounds.Overlaps(Binned(p)) || !Overlaps(pose, prepared(p, otherScratch))) {
                _pairs.Remove(i, p);
                _separated.push_back(PairKey(i, p));
            }
        });
    }
    std::sort(_separated.begin(), _separated.end());

    for (uint32_t i : _work) {
        const Volume& v = _volumes[i];
        if (!(v.flags & kEnabled)) continue;
        const Aabb box = Binned(i);
        // Prepared at the first candidate that needs it: most new volumes (a lawn's tufts) have none.
        const PreparedShape* selfPrepared = nullptr;
        auto self = [&]() -> const PreparedShape& {
            if (!selfPrepared) selfPrepared = &prepared(i, selfScratch);
            return *selfPrepared;
        };
        // Volumes that may pair with this one from here (a pair of two changed volumes is taken
        // from the side of the lower index only).
        auto eligible = [&](uint32_t c) {
            const Volume& o = _volumes[c];
            return c != i && (o.flags & (kAlive | kEnabled)) == (kAlive | kEnabled) &&
                   !((o.flags & kInWork) && c < i) && ((o.meets >> v.layer) & 1u) &&
                   ((v.meets >> o.layer) & 1u);
        };
        auto test = [&](uint32_t c) {
            const Volume& o = _volumes[c];
            if (carriedTogether(v, o) || _pairs.Has(i, c)) return;
            if (!_separated.empty() &&
                std::binary_search(_separated.begin(), _separated.end(), PairKey(i, c)))
                return;
            // The other's grid box holds its shape now, so boxes apart settle most candidates
            // before its shape is prepared.
            const PreparedShape* other =
                self().bounds.Overlaps(Binned(c)) ? &prepared(c, otherScratch) : nullptr;
            const bool overlapsNow = other && Overlaps(self(), *other);
            bool touched = overlapsNow;
            if (!touched && (sweeps(v) || sweeps(o))) {
                if (sweeps(v) && sweeps(o) && motionOf(i).steps != motionOf(c).steps) {
                    // Both turn, at different rates: sample both as finely as the faster one.
                    const int steps = std::max(motionOf(i).steps, motionOf(c).steps);
                    touched = SweptOverlaps(Motion(v.shape, previous(i), v.world, steps),
                                            Motion(o.shape, previous(c), o.world, steps));
                } else if (sweeps(v) && sweeps(o)) {
                    touched = SweptOverlaps(motionOf(i), motionOf(c));
                } else if (sweeps(v)) {
                    touched = SweptOverlaps(motionOf(i), other ? other->pose : currentPose(c));
                } else {
                    touched = SweptOverlaps(motionOf(c), self().pose);
                }
            }
            if (!touched) return;
            begun.push_back(Contact{IdOf(i), IdOf(c), v.user, o.user});
            // A pair that only met on the way stays apart and may begin again later.
            if (overlapsNow) _pairs.Add(i, c);
        };

        _candidates.clear();
        // The grid returns the volumes whose boxes overlap this one's; those that may pair with it
        // are kept. Only levels holding layers it meets are searched (tufts skip the other tufts).
        _grid.Query(
            box,
            [&](uint32_t c) {
                if (eligible(c)) _candidates.push_back(c);
            },
            v.meets);
        if (_candidates.size() > 1) {
            std::sort(_candidates.begin(), _candidates.end());
            _candidates.erase(std::unique(_candidates.begin(), _candidates.end()), _candidates.end());
        }
        for (uint32_t c : _candidates)
            test(c);
    }

    for (uint32_t i : _work) {
        Volume& v = _volumes[i];
        v.flags &= ~(kDirty | kMoved | kInWork | kSweepable | kReshaped);
        if (v.flags & kEnabled) v.flags |= kSweepable;
    }
    _moves.clear();
    _motionCount = 0;
    KeepPosesForNextStep();
}

void PhysicsWorld::KeepPosesForNextStep() {
    // The last step's movers give up their poses first. An owner may have been removed since and
    // its slot reused: clearing the flag is harmless then.
    for (uint32_t i : _lastOwner)
        _volumes[i].flags &= ~kPosedLast;
    std::swap(_prepared, _lastPrepared);
    std::swap(_preparedOwner, _lastOwner);
    for (size_t k = 0; k < _lastOwner.size(); ++k) {
        Volume& v = _volumes[_lastOwner[k]];
        v.flags |= kPosedLast;
        v.moveSlot = static_cast<uint32_t>(k);
    }
}

void PhysicsWorld::Commit() {
    for (uint32_t i : _dirty) {
        Volume& v = _volumes[i];
        if (!(v.flags & kAlive) || !(v.flags & kDirty)) continue;
        Rebin(i, CurrentBounds(v));
        v.flags &= ~(kDirty | kMoved | kInWork | kSweepable | kReshaped);
        if (v.flags & kEnabled) v.flags |= kSweepable;
    }
    _dirty.clear();
    _moves.clear();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& rayIn, float maxDistance,
                                                const RaycastFilter& filter) const {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(rayIn.origin[i]) || !std::isfinite(rayIn.direction[i]))
            throw std::invalid_argument("ray: origin and direction must be finite");
    if (std::isnan(maxDistance)) throw std::invalid_argument("maxDistance: must not be NaN");
    const float len = glm::length(rayIn.direction);
    if (!(len > 0.0f)) throw std::invalid_argument("ray: direction must not be zero");
    if (maxDistance < 0.0f || _grid.Empty()) return std::nullopt;
    const Ray ray{rayIn.origin, rayIn.direction / len};

    float best = maxDistance;
    std::optional<uint32_t> bestIndex;
    auto test = [&](uint32_t i) {
        const Volume& v = _volumes[i];
        if (!(v.flags & kEnabled)) return;
        float enter = 0.0f, exit = 0.0f;
        if (!RayAabb(ray, Binned(i), best, enter, exit)) return;
        const auto t = RaycastShape(Pose(v.shape, v.world), ray, best);
        if (!t || (bestIndex && *t >= best)) return;
        if (filter && !filter(IdOf(i), v.user)) return;
        best = *t;
        bestIndex = i;
    };

    // Volumes changed since the last step may lie outside the box the grid holds them under.
    for (uint32_t i : _dirty) {
        const Volume& v = _volumes[i];
        if (!(v.flags & kAlive) || !(v.flags & kEnabled)) continue;
        const auto t = RaycastShape(Pose(v.shape, v.world), ray, best);
        if (!t || (bestIndex && *t >= best)) continue;
        if (filter && !filter(IdOf(i), v.user)) continue;
        best = *t;
        bestIndex = i;
    }

    // Walk the ray through each level in pieces one cell long, nearest first, and stop a level as
    // soon as its pieces lie beyond the best hit so far.
    float tStart = 0.0f, tEnd = 0.0f;
    if (RayAabb(ray, _grid.Extent(), maxDistance, tStart, tEnd)) {
        bool scanned = false;
        _grid.ForEachLevel([&](int level, float cellSize) {
            if (scanned) return;
            const double pieces = std::ceil((static_cast<double>(tEnd) - tStart) / cellSize);
            if (!(pieces <= static_cast<double>(_grid.BucketCount()))) {
                _grid.VisitAll(test);
                scanned = true;
                return;
            }
            const auto count = static_cast<int64_t>(pieces);
            for (int64_t k = 0; k < std::max<int64_t>(count, 1); ++k) {
                const float t0 = tStart + static_cast<float>(k) * cellSize;
                if (bestIndex && t0 > best) break;
                const float t1 = std::min(tEnd, t0 + cellSize);
                Aabb piece{glm::min(ray.At(t0), ray.At(t1)), glm::max(ray.At(t0), ray.At(t1))};
                _grid.QueryLevel(level, piece, test);
            }
        });
        if (!scanned) _grid.VisitOversized(test);
    } else {
        _grid.VisitOversized(test);
    }
    if (!bestIndex) return std::nullopt;
    const Volume& v = _volumes[*bestIndex];
    return RaycastHit{IdOf(*bestIndex), v.user, best, ray.At(best)};
}

size_t PhysicsWorld::MemoryBytes() const {
    return _volumes.capacity() * sizeof(Volume) + _free.capacity() * sizeof(uint32_t) + _grid.MemoryBytes() +
           _dirty.capacity() * sizeof(uint32_t) + _moves.capacity() * sizeof(Moved);
}

} // namespace eng
