// The broadphase: a hierarchy of loose uniform grids hashed into one bucket table. Each item sits
// in the one cell holding its box centre, on the level whose cell edge is the smallest power of two
// above twice the box's largest edge, so cell sizes follow the items and need no tuning. A query
// visits only the few cells near its box on each level in use; its cost follows the size of the
// neighbourhood, not the number of items. A level that holds only a few items keeps them in a
// short list in place of cells: a query reads the list, and moving such an item (movers are
// usually few on their level) needs no hashing at all. Each item also has a kind (0 to 31, a
// contact layer, say); a query may ask for some kinds only and then skips the levels that hold
// none of them. The table keeps each item's box next to its link, so a query tells real
// neighbours from chance ones without looking elsewhere. Per item it costs 38 bytes plus about
// 4 bytes of table.
#pragma once

#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace eng {

class SpatialHash {
public:
    SpatialHash();

    static constexpr uint32_t kAllKinds = ~0u;

    /// Adds item `index` (not yet present) with world box `box`, of `kind` (0 to 31).
    void Insert(uint32_t index, const Aabb& box, uint8_t kind = 0);
    /// Removes item `index` (nothing happens when it is absent).
    void Remove(uint32_t index);
    /// Moves item `index` (present) to box `to`; it is of `kind` from now on.
    void Move(uint32_t index, const Aabb& to, uint8_t kind = 0);
    /// Whether item `index` is present.
    bool Contains(uint32_t index) const;
    /// The box item `index` (present) was last given.
    const Aabb& BoxOf(uint32_t index) const { return _links[index].box; }

    /// Calls `visit(index)` for every item whose box overlaps `box` (an item may come twice), of
    /// the kinds in `kinds` (bit k for kind k; items of other kinds may come too).
    template <class F> void Query(const Aabb& box, F&& visit, uint32_t kinds = kAllKinds) const;
    /// Like Query, on one level only (plus nothing else).
    template <class F> void QueryLevel(int level, const Aabb& box, F&& visit) const;
    /// Calls `visit(index)` for the items too large or too far out for any level.
    template <class F> void VisitOversized(F&& visit) const {
        for (uint32_t i : _oversized)
            visit(i);
    }
    /// Calls `visit(index)` for every item, whatever its box.
    template <class F> void VisitAll(F&& visit) const;

    /// Makes room for items with indices below `count` without moving the per-item storage.
    void Reserve(size_t count);
    /// Calls `fn(level, cellSize)` for each level that holds items.
    template <class F> void ForEachLevel(F&& fn) const {
        for (int u = 0; u < _usedCount; ++u)
            fn(_used[u], CellSize(_used[u]));
    }
    /// Box around every item inserted since construction (it never shrinks).
    const Aabb& Extent() const { return _extent; }
    bool Empty() const { return _count == 0; }
    /// Number of buckets in the table.
    size_t BucketCount() const { return _buckets.size(); }
    /// Heap bytes held by the table and the per-item links.
    size_t MemoryBytes() const;

    static constexpr int kLevels = 40;
    /// Cell edge of `level`: 2^(level - 20), from about a micrometre to a million units.
    static float CellSize(int level);

private:
    static constexpr uint32_t kEnd = 0xFFFFFFFFu;
    static constexpr uint32_t kAbsent = 0xFFFFFFFEu;
    static constexpr uint32_t kInOversized = 0xFFFFFFFDu;
    static constexpr uint32_t kListed = 0xFFFFFFFCu; ///< on a level's short list, in no chain

    struct Cell {
        int64_t x, y, z;
    };
    // A level keeps a list of its items while it holds at most this many.
    static constexpr size_t kSparseItems = 16;

    // Returns false when the box belongs in the oversized list.
    static bool LevelOf(const Aabb& box, int& level);
    static int64_t CellCoord(double v, int level);
    static uint64_t HomeHash(int level, const Aabb& box);
    static uint64_t CellHash(int level, int64_t x, int64_t y, int64_t z) {
        return MixHash(HashX(x) ^ HashY(y) ^ HashZ(z) ^ HashLevel(level));
    }
    // The parts of a cell's hash, so that a walk over a range of cells computes each once.
    static uint64_t HashX(int64_t x) { return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull; }
    static uint64_t HashY(int64_t y) { return static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full; }
    static uint64_t HashZ(int64_t z) { return static_cast<uint64_t>(z) * 0x165667B19E3779F9ull; }
    static uint64_t HashLevel(int level) { return static_cast<uint64_t>(level + 1) * 0xD6E8FEB86659FD93ull; }
    static uint64_t MixHash(uint64_t h) {
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return h;
    }
    static bool FiniteBox(const Aabb& box);
    void Grow();
    void Link(uint32_t index);
    // Puts the item at the head of the chain of the cell with `hash`.
    void Chain(uint32_t index, uint64_t hash);
    // Takes the item out of its bucket's chain.
    void Unchain(uint32_t index);
    void Unlist(int level, uint32_t index);
    template <class F>
    void VisitRange(int level, const Cell& lo, const Cell& hi, const Aabb& box, F& visit) const;
    template <class F> void VisitList(int level, const Aabb& box, F& visit) const {
        for (uint32_t i : _sparse[level])
            if (_links[i].box.Overlaps(box)) visit(i);
    }
    bool Listed(int level) const { return !_dense[level]; }
    template <class F> void VisitBucket(size_t bucket, F& visit) const {
        for (uint32_t i = _buckets[bucket]; i != kEnd; i = _links[i].next)
            visit(i);
    }
    // Visits the items of one cell that overlap `box`: cells sharing the bucket are told apart by
    // their tag.
    template <class F> void VisitCell(uint64_t hash, const Aabb& box, F& visit) const {
        const auto tag = static_cast<uint32_t>(hash >> 32);
        for (uint32_t i = _buckets[hash & _mask]; i != kEnd; i = _links[i].next) {
            const Entry& link = _links[i];
            if (link.tag == tag && link.box.Overlaps(box)) visit(i);
        }
    }
    // Cells of `level` that may hold an item overlapping `box` (whose entries must be finite);
    // false when the range is huge.
    bool CellRange(int level, const Aabb& box, Cell& lo, Cell& hi, uint64_t& cells) const;

    std::vector<uint32_t> _buckets;
    // Per item: the next item of its bucket (or where else it is kept) and its cell's hash (upper
    // half: the tag that tells cells sharing a bucket apart; lower half: the bucket), kept so that
    // moves and removals need not hash the old box again; and its box.
    struct Entry {
        uint32_t next;
        uint32_t tag;
        uint32_t low;
        Aabb box;
    };
    std::vector<Entry> _links;
    std::vector<uint8_t> _itemLevel; ///< per item: its level
    std::vector<uint8_t> _itemKind;  ///< per item: its kind
    // Per level: the kinds of the items put on it since the table last grew (bit k for kind k).
    std::array<uint32_t, kLevels> _levelKinds{};
    std::vector<uint32_t> _oversized;
    std::array<uint32_t, kLevels> _levelCount{};
    // The items of each level while it has few (`_dense` is set once it outgrew its list).
    std::array<std::vector<uint32_t>, kLevels> _sparse;
    std::array<bool, kLevels> _dense{};
    // Largest half-extent of any item put on each level since the table last grew.
    std::array<float, kLevels> _levelReach{};
    // Box around the centres of every item put on each level since the table last grew (in
    // double, as the home cells are found): a query looks only at the cells where the level has
    // items (a lawn's level is not searched far from the lawn, nor above it).
    struct CentreBox {
        double min[3];
        double max[3];
    };
    std::array<CentreBox, kLevels> _levelCentres{};
    std::array<bool, kLevels> _levelBoxed{};
    // The levels holding items, lowest first (rebuilt when a level fills or empties).
    std::array<uint8_t, kLevels> _used{};
    int _usedCount = 0;
    void CountOnLevel(int level, int delta);
    void HoldOnLevel(int level, const Aabb& box);
    size_t _count = 0;
    size_t _mask = 0;
    Aabb _extent{Vec3(0.0f), Vec3(0.0f)};
};

template <class F>
void SpatialHash::VisitRange(int level, const Cell& lo, const Cell& hi, const Aabb& box, F& visit) const {
    const uint64_t hl = HashLevel(level);
    for (int64_t x = lo.x; x <= hi.x; ++x) {
        const uint64_t hx = HashX(x) ^ hl;
        for (int64_t y = lo.y; y <= hi.y; ++y) {
            const uint64_t hxy = hx ^ HashY(y);
            for (int64_t z = lo.z; z <= hi.z; ++z)
                VisitCell(MixHash(hxy ^ HashZ(z)), box, visit);
        }
    }
}

template <class F> void SpatialHash::QueryLevel(int level, const Aabb& box, F&& visit) const {
    if (_levelCount[level] == 0) return;
    if (Listed(level)) {
        VisitList(level, box, visit);
        return;
    }
    Cell lo, hi;
    uint64_t cells = 0;
    if (!FiniteBox(box) || !CellRange(level, box, lo, hi, cells) || cells > _buckets.size()) {
        // Wider than the whole table: reading every bucket once is cheaper.
        auto overlapping = [&](uint32_t i) {
            if (_links[i].box.Overlaps(box)) visit(i);
        };
        for (size_t b = 0; b < _buckets.size(); ++b)
            VisitBucket(b, overlapping);
        return;
    }
    VisitRange(level, lo, hi, box, visit);
}

template <class F> void SpatialHash::Query(const Aabb& box, F&& visit, uint32_t kinds) const {
    struct Range {
        int level;
        Cell lo, hi;
    };
    std::array<Range, kLevels> ranges;
    int used = 0;
    uint64_t total = 0;
    auto overlapping = [&](uint32_t i) {
        if (_links[i].box.Overlaps(box)) visit(i);
    };
    if (!FiniteBox(box)) {
        VisitAll(overlapping);
        return;
    }
    for (int u = 0; u < _usedCount; ++u) {
        const int l = _used[u];
        if (Listed(l) || !(_levelKinds[l] & kinds)) continue;
        Range& r = ranges[used++];
        r.level = l;
        uint64_t cells = 0;
        if (!CellRange(l, box, r.lo, r.hi, cells)) {
            total = ~uint64_t{0};
            break;
        }
        total += cells;
    }
    if (total > _buckets.size()) {
        VisitAll(overlapping);
        return;
    }
    for (int u = 0; u < _usedCount; ++u)
        if (Listed(_used[u]) && (_levelKinds[_used[u]] & kinds)) VisitList(_used[u], box, visit);
    for (int k = 0; k < used; ++k)
        VisitRange(ranges[k].level, ranges[k].lo, ranges[k].hi, box, visit);
    VisitOversized(overlapping);
}

template <class F> void SpatialHash::VisitAll(F&& visit) const {
    for (size_t b = 0; b < _buckets.size(); ++b)
        VisitBucket(b, visit);
    for (int u = 0; u < _usedCount; ++u)
        if (Listed(_used[u]))
            for (uint32_t i : _sparse[_used[u]])
                visit(i);
    VisitOversized(visit);
}

} // namespace eng
