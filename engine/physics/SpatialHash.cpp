#include "engine/physics/SpatialHash.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
constexpr int kLevelBias = 20;
constexpr size_t kMinBuckets = 1024;
// Cell coordinates are clamped so that far-out boxes cannot overflow the integer maths.
constexpr double kMaxCoord = 1e12;

// Cell edges and their inverses, exact powers of two.
struct LevelTable {
    float size[SpatialHash::kLevels];
    double inverse[SpatialHash::kLevels];
    constexpr LevelTable() : size(), inverse() {
        float s = 1.0f / static_cast<float>(1 << kLevelBias);
        for (int l = 0; l < SpatialHash::kLevels; ++l, s *= 2.0f) {
            size[l] = s;
            inverse[l] = 1.0 / static_cast<double>(s);
        }
    }
};
constexpr LevelTable kLevelTable;

} // namespace

bool SpatialHash::FiniteBox(const Aabb& b) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
    return true;
}

SpatialHash::SpatialHash() : _buckets(kMinBuckets, kEnd), _mask(kMinBuckets - 1) {}

float SpatialHash::CellSize(int level) {
    return kLevelTable.size[level];
}

bool SpatialHash::LevelOf(const Aabb& box, int& level) {
    if (!FiniteBox(box)) return false;
    const Vec3 size = box.max - box.min;
    const float extent = std::max({size.x, size.y, size.z});
    if (!(extent > 0.0f)) {
        level = 0;
        return true;
    }
    // The binary exponent e with extent < 2^e, read off the float's bits.
    uint32_t bits = 0;
    std::memcpy(&bits, &extent, sizeof bits);
    const int exponent = static_cast<int>((bits >> 23) & 0xFFu) - 126;
    // Cells at least twice the item: queries then touch about two cells per axis and level.
    level = std::max(0, exponent + 1 + kLevelBias);
    if (level >= kLevels) return false;
    // Far from the origin a cell this small cannot be told apart in float; such boxes are rare.
    const float reach = std::max(glm::compMax(glm::abs(box.min)), glm::compMax(glm::abs(box.max)));
    return static_cast<double>(reach) * kLevelTable.inverse[level] < kMaxCoord;
}

int64_t SpatialHash::CellCoord(double v, int level) {
    // Cells are centred on multiples of their size, so that things laid out on whole units (a
    // floor at y = 0, a grid of tufts) sit inside cells rather than on their borders.
    const double c = std::clamp(v * kLevelTable.inverse[level] + 0.5, -kMaxCoord, kMaxCoord);
    const auto i = static_cast<int64_t>(c);
    return c < static_cast<double>(i) ? i - 1 : i;
}

bool SpatialHash::CellRange(int level, const Aabb& box, Cell& lo, Cell& hi, uint64_t& cells) const {
    // An item overlapping `box` has its centre within `box` grown by the largest half-extent on
    // its level, and within the box of the level's centres: only the cells of the common part are
    // searched. Worked in double so that tiny cells far from the origin keep their margin.
    const CentreBox& held = _levelCentres[level];
    const double half = static_cast<double>(_levelReach[level]);
    double from[3], to[3];
    for (int a = 0; a < 3; ++a) {
        from[a] = std::max(static_cast<double>(box.min[a]) - half, held.min[a]);
        to[a] = std::min(static_cast<double>(box.max[a]) + half, held.max[a]);
        if (from[a] > to[a]) {
            lo = Cell{0, 0, 0};
            hi = Cell{-1, -1, -1};
            cells = 0;
            return true;
        }
    }
    lo = {CellCoord(from[0], level), CellCoord(from[1], level), CellCoord(from[2], level)};
    hi = {CellCoord(to[0], level), CellCoord(to[1], level), CellCoord(to[2], level)};
    const double n = static_cast<double>(hi.x - lo.x + 1) * static_cast<double>(hi.y - lo.y + 1) *
                     static_cast<double>(hi.z - lo.z + 1);
    if (n > 1e15) return false;
    cells = static_cast<uint64_t>(n);
    return true;
}

uint64_t SpatialHash::HomeHash(int level, const Aabb& box) {
    const auto centre = [&](int a) {
        return CellCoord((static_cast<double>(box.min[a]) + static_cast<double>(box.max[a])) * 0.5, level);
    };
    return CellHash(level, centre(0), centre(1), centre(2));
}

// Links item `index` under the box it holds.
void SpatialHash::Link(uint32_t index) {
    const Aabb box = _links[index].box;
    int level = 0;
    if (!LevelOf(box, level)) {
        _links[index].next = kInOversized;
        _oversized.push_back(index);
        return;
    }
    _itemLevel[index] = static_cast<uint8_t>(level);
    _levelKinds[level] |= 1u << _itemKind[index];
    CountOnLevel(level, 1);
    if (!_dense[level] && _sparse[level].size() < kSparseItems) {
        _sparse[level].push_back(index);
        _links[index].next = kListed;
    } else {
        if (!_dense[level]) {
            // Too many for a list: from now on the level is found through its cells only.
            _dense[level] = true;
            for (uint32_t listed : _sparse[level])
                Chain(listed, HomeHash(level, _links[listed].box));
            std::vector<uint32_t>().swap(_sparse[level]);
        }
        Chain(index, HomeHash(level, box));
    }
    HoldOnLevel(level, box);
}

void SpatialHash::Chain(uint32_t index, uint64_t hash) {
    const size_t b = hash & _mask;
    Entry& link = _links[index];
    link.next = _buckets[b];
    link.tag = static_cast<uint32_t>(hash >> 32);
    link.low = static_cast<uint32_t>(hash);
    _buckets[b] = index;
}

void SpatialHash::CountOnLevel(int level, int delta) {
    const uint32_t before = _levelCount[level];
    _levelCount[level] = static_cast<uint32_t>(static_cast<int64_t>(before) + delta);
    if ((before == 0) == (_levelCount[level] == 0)) return;
    _usedCount = 0;
    for (int l = 0; l < kLevels; ++l)
        if (_levelCount[l] > 0) _used[_usedCount++] = static_cast<uint8_t>(l);
}

void SpatialHash::HoldOnLevel(int level, const Aabb& box) {
    const Vec3 half = (box.max - box.min) * 0.5f;
    _levelReach[level] = std::max(_levelReach[level], std::max({half.x, half.y, half.z}));
    CentreBox& held = _levelCentres[level];
    for (int a = 0; a < 3; ++a) {
        const double centre = (static_cast<double>(box.min[a]) + static_cast<double>(box.max[a])) * 0.5;
        held.min[a] = _levelBoxed[level] ? std::min(held.min[a], centre) : centre;
        held.max[a] = _levelBoxed[level] ? std::max(held.max[a], centre) : centre;
    }
    _levelBoxed[level] = true;
}

void SpatialHash::Reserve(size_t count) {
    _links.reserve(count);
    _itemLevel.reserve(count);
    _itemKind.reserve(count);
}

void SpatialHash::Insert(uint32_t index, const Aabb& box, uint8_t kind) {
    if (_links.size() <= index) {
        _links.resize(static_cast<size_t>(index) + 1, Entry{kAbsent, 0, 0, Aabb{}});
        _itemLevel.resize(_links.size(), 0);
        _itemKind.resize(_links.size(), 0);
    }
    _itemKind[index] = kind & 31u;
    if (_count == 0) {
        _extent = box;
    } else {
        _extent.Encapsulate(box);
    }
    ++_count;
    _links[index].box = box;
    Link(index);
    if (_count > _buckets.size()) Grow();
}

void SpatialHash::Move(uint32_t index, const Aabb& to, uint8_t kind) {
    // Most moves keep an item on its level, and small ones in its cell as well: then it is only
    // relinked (or not even that), and the level's reach and box may grow.
    int levelTo = 0;
    if (Contains(index) && _links[index].next != kInOversized && LevelOf(to, levelTo) &&
        levelTo == _itemLevel[index]) {
        Entry& link = _links[index];
        if (link.next != kListed) {
            const uint64_t hash = HomeHash(levelTo, to);
            if (static_cast<uint32_t>(hash >> 32) != link.tag || static_cast<uint32_t>(hash) != link.low) {
                Unchain(index);
                Chain(index, hash);
            }
        }
        link.box = to;
        _itemKind[index] = kind & 31u;
        _levelKinds[levelTo] |= 1u << _itemKind[index];
        HoldOnLevel(levelTo, to);
        _extent.Encapsulate(to);
        return;
    }
    Remove(index);
    Insert(index, to, kind);
}

void SpatialHash::Unchain(uint32_t index) {
    const size_t b = _links[index].low & _mask;
    for (uint32_t* link = &_buckets[b]; *link != kEnd; link = &_links[*link].next) {
        if (*link == index) {
            *link = _links[index].next;
            return;
        }
    }
}

void SpatialHash::Remove(uint32_t index) {
    if (!Contains(index)) return;
    --_count;
    if (_links[index].next == kInOversized) {
        _oversized.erase(std::find(_oversized.begin(), _oversized.end(), index));
        _links[index].next = kAbsent;
        return;
    }
    const int level = _itemLevel[index];
    if (_links[index].next != kListed) Unchain(index);
    _links[index].next = kAbsent;
    CountOnLevel(level, -1);
    Unlist(level, index);
}

void SpatialHash::Unlist(int level, uint32_t index) {
    if (_dense[level]) return;
    auto& list = _sparse[level];
    const auto it = std::find(list.begin(), list.end(), index);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

bool SpatialHash::Contains(uint32_t index) const {
    return index < _links.size() && _links[index].next != kAbsent;
}

void SpatialHash::Grow() {
    // Grow only the table, then relink every item from its box.
    const size_t size = _buckets.size() * 2;
    _buckets.assign(size, kEnd);
    _mask = size - 1;
    _levelCount.fill(0);
    _usedCount = 0;
    _levelReach.fill(0.0f);
    _levelKinds.fill(0);
    _levelBoxed.fill(false);
    for (auto& list : _sparse)
        list.clear();
    _dense.fill(false);
    for (uint32_t i = 0; i < _links.size(); ++i) {
        if (_links[i].next == kAbsent || _links[i].next == kInOversized) continue;
        Link(i);
    }
}

size_t SpatialHash::MemoryBytes() const {
    size_t listed = 0;
    for (const auto& list : _sparse)
        listed += list.capacity() * sizeof(uint32_t);
    return _buckets.capacity() * sizeof(uint32_t) + _links.capacity() * sizeof(Entry) +
           _itemLevel.capacity() + _itemKind.capacity() + _oversized.capacity() * sizeof(uint32_t) + listed;
}

} // namespace eng
