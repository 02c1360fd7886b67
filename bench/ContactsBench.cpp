// Contact detection per frame: eight blades over a lawn of N tufts (see bench/contacts/Workloads.h),
// through our physics world, through Bullet's btDbvtBroadphase with the same exact tests behind it,
// and through a plain uniform grid with a set of held tufts per blade (the floor: what a grid that
// knows the tufts never move costs). Bullet and the grid share the engine's exact tests and rules
// (bench/contacts/ExactPairs.h): the pairs any of them reports are the engine's, paths included.
//
// Before timing, every implementation runs the first frames (a lane's end and a turn on the lawn)
// and its begun pairs are checked against a brute-force reference that tests every tuft; a
// mismatch ends the case with an error naming the frame. The timed frames follow on from there.
//
// Bullet set-up: the tufts are created as static proxies in random order with m_deferedcollide on
// (inserting a regular grid in order, each insert querying the tree, took over five minutes at a
// million), the dynamic tree is rebuilt with optimizeTopDown(), two calculateOverlappingPairs rounds
// move the tufts into Bullet's fixed tree, which is rebuilt once with optimizeTopDown(), its
// incremental optimisation switched off (m_fixedleft = 0) and deferred collision back to Bullet's
// default. Each frame every pair in Bullet's cache goes through the exact tests, as Bullet's own
// collision world hands every cached pair to its narrowphase. bytes/volume counts what each side
// holds once its set-up has freed its scratch (for Bullet and the grid, the tufts' poses too).
#include "bench/contacts/ExactPairs.h"
#include "bench/contacts/Workloads.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <chrono>
#include <deque>
#include <malloc.h>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace contacts;

namespace {

constexpr int kCheckedFrames = 300;
// The game's layers: tufts on 8 meeting every other layer, blades meeting the tufts only.
constexpr uint32_t kTuftLayer = 8;
constexpr uint32_t kBladeLayer = 0;

// Heap in use, including the large blocks malloc maps on their own.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct EngineLawn {
    struct Regrow {
        int64_t frame;
        VolumeId id;
    };
    const Workload& w;
    int n;
    PhysicsWorld world;
    std::vector<VolumeId> tufts;
    VolumeId blades[kBlades];
    std::vector<Contact> begun;
    std::deque<Regrow> regrow;

    EngineLawn(const Workload& work, int count) : w(work), n(count) {
        world.Reserve(static_cast<size_t>(n) + kBlades);
        tufts.reserve(static_cast<size_t>(n));
        ForEachTuft(w, n, [&](int i, const Mat4& m) {
            tufts.push_back(
                world.Add(w.tuft, m, static_cast<uint64_t>(i), true, kTuftLayer, ~(1u << kTuftLayer)));
        });
        for (int b = 0; b < kBlades; ++b)
            blades[b] =
                world.Add(w.blade[b], w.bladeAt(n, 0, b), uint64_t{1} << 63 | static_cast<uint64_t>(b), true,
                          kBladeLayer, 1u << kTuftLayer);
        Frame(0, nullptr);
    }
    size_t Frame(int64_t frame, std::vector<Pair>* pairs) {
        while (!regrow.empty() && regrow.front().frame <= frame) {
            world.SetEnabled(regrow.front().id, true);
            regrow.pop_front();
        }
        for (int b = 0; b < kBlades; ++b)
            world.SetWorld(blades[b], w.bladeAt(n, frame, b));
        world.Step(begun);
        for (const Contact& c : begun) {
            const bool bladeFirst = c.userA >> 63;
            const auto tuft = static_cast<uint32_t>(bladeFirst ? c.userB : c.userA);
            const int blade = static_cast<int>((bladeFirst ? c.userA : c.userB) & 0xFF);
            if (pairs) pairs->emplace_back(blade, tuft);
            if (w.regrowFrames == 0 || !world.IsEnabled(tufts[tuft])) continue;
            world.SetEnabled(tufts[tuft], false);
            regrow.push_back(Regrow{frame + w.regrowFrames, tufts[tuft]});
        }
        return begun.size();
    }
};

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

struct BulletLawn {
    ExactPairs exact;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btHashedOverlappingPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btBroadphaseProxy* blades[kBlades] = {};
    std::vector<Pair> found;

    BulletLawn(const Workload& w, int n) : exact(w, n) {
        // Inserted in random order with deferred pair finding, so that neither Bullet's
        // incremental insertion nor its per-insert queries degrade on a regular grid.
        broadphase.m_deferedcollide = true;
        {
            std::vector<uint32_t> order(static_cast<size_t>(n));
            std::iota(order.begin(), order.end(), 0u);
            std::shuffle(order.begin(), order.end(), std::mt19937(5));
            for (uint32_t t : order) {
                const Aabb box = exact.Tuft(t).Bounds();
                broadphase.createProxy(
                    Bt(box.min), Bt(box.max), BOX_SHAPE_PROXYTYPE,
                    reinterpret_cast<void*>(static_cast<intptr_t>(t)), btBroadphaseProxy::StaticFilter,
                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher);
            }
        }
        broadphase.m_sets[0].optimizeTopDown();
        exact.Begin(0);
        for (int b = 0; b < kBlades; ++b) {
            const Aabb& box = exact.Path(b);
            blades[b] = broadphase.createProxy(Bt(box.min), Bt(box.max), BOX_SHAPE_PROXYTYPE,
                                               reinterpret_cast<void*>(static_cast<intptr_t>(-1 - b)),
                                               btBroadphaseProxy::DefaultFilter,
                                               btBroadphaseProxy::StaticFilter, &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
        broadphase.calculateOverlappingPairs(&dispatcher);
        broadphase.m_sets[1].optimizeTopDown();
        broadphase.m_fixedleft = 0;
        broadphase.m_deferedcollide = false;
        Narrow();
        exact.End(0, found);
    }
    void Narrow() {
        found.clear();
        btBroadphasePairArray& all = pairCache.getOverlappingPairArray();
        for (int k = 0; k < all.size(); ++k) {
            auto a = reinterpret_cast<intptr_t>(all[k].m_pProxy0->m_clientObject);
            auto b = reinterpret_cast<intptr_t>(all[k].m_pProxy1->m_clientObject);
            if (a < 0) std::swap(a, b);
            if (b >= 0 || a < 0) continue; // two tufts or two blades: not part of the workload
            exact.Test(static_cast<int>(-1 - b), static_cast<uint32_t>(a), found);
        }
    }
    size_t Frame(int64_t frame, std::vector<Pair>* pairs) {
        exact.Begin(frame);
        for (int b = 0; b < kBlades; ++b)
            broadphase.setAabb(blades[b], Bt(exact.Path(b).min), Bt(exact.Path(b).max), &dispatcher);
        broadphase.calculateOverlappingPairs(&dispatcher);
        Narrow();
        exact.End(frame, found);
        if (pairs) *pairs = found;
        return found.size();
    }
};

// Tufts by cell, each under the cell of its box's centre, in one array (offsets per cell): queries
// are widened by the largest tuft's half box so every tuft that may overlap is found.
struct GridLawn {
    ExactPairs exact;
    float cell;
    Vec3 origin{0.0f};
    int cellsX = 1, cellsZ = 1;
    Vec3 reach{0.0f};
    std::vector<uint32_t> start;
    std::vector<uint32_t> ids;
    std::vector<Pair> found;

    GridLawn(const Workload& w, int n) : exact(w, n), cell(w.gridCell) {
        Aabb all = exact.Tuft(0).Bounds();
        for (uint32_t t = 0; t < static_cast<uint32_t>(n); ++t) {
            const Aabb box = exact.Tuft(t).Bounds();
            all.Encapsulate(box);
            reach = glm::max(reach, (box.max - box.min) * 0.5f);
        }
        origin = all.min;
        cellsX = static_cast<int>((all.max.x - origin.x) / cell) + 1;
        cellsZ = static_cast<int>((all.max.z - origin.z) / cell) + 1;
        std::vector<uint32_t> cellOf(static_cast<size_t>(n));
        start.assign(static_cast<size_t>(cellsX) * cellsZ + 1, 0);
        for (uint32_t t = 0; t < static_cast<uint32_t>(n); ++t) {
            const Aabb box = exact.Tuft(t).Bounds();
            const Vec3 c = (box.min + box.max) * 0.5f;
            cellOf[t] = Cell(c.x, c.z);
            ++start[cellOf[t] + 1];
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        ids.resize(static_cast<size_t>(n));
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (uint32_t t = 0; t < static_cast<uint32_t>(n); ++t)
            ids[next[cellOf[t]]++] = t;
        Frame(0, nullptr);
    }
    int Clamp(float v, float o, int cells) const {
        return std::clamp(static_cast<int>((v - o) / cell), 0, cells - 1);
    }
    uint32_t Cell(float x, float z) const {
        return static_cast<uint32_t>(Clamp(z, origin.z, cellsZ) * cellsX + Clamp(x, origin.x, cellsX));
    }
    size_t Frame(int64_t frame, std::vector<Pair>* pairs) {
        exact.Begin(frame);
        found.clear();
        for (int b = 0; b < kBlades; ++b) {
            const Aabb& path = exact.Path(b);
            const int x0 = Clamp(path.min.x - reach.x, origin.x, cellsX);
            const int x1 = Clamp(path.max.x + reach.x, origin.x, cellsX);
            const int z0 = Clamp(path.min.z - reach.z, origin.z, cellsZ);
            const int z1 = Clamp(path.max.z + reach.z, origin.z, cellsZ);
            for (int z = z0; z <= z1; ++z) {
                const size_t row = static_cast<size_t>(z) * static_cast<size_t>(cellsX);
                for (uint32_t k = start[row + static_cast<size_t>(x0)];
                     k < start[row + static_cast<size_t>(x1) + 1]; ++k)
                    exact.Test(b, ids[k], found);
            }
        }
        exact.End(frame, found);
        if (pairs) *pairs = found;
        return found.size();
    }
};

// Every blade against every tuft: the reference the others are checked against.
struct BruteLawn {
    ExactPairs exact;
    std::vector<Aabb> bounds;
    std::vector<Pair> found;

    BruteLawn(const Workload& w, int n) : exact(w, n) {
        bounds.reserve(static_cast<size_t>(n));
        for (uint32_t t = 0; t < static_cast<uint32_t>(n); ++t)
            bounds.push_back(exact.Tuft(t).Bounds());
        Frame(0, nullptr);
    }
    size_t Frame(int64_t frame, std::vector<Pair>* pairs) {
        exact.Begin(frame);
        found.clear();
        for (int b = 0; b < kBlades; ++b)
            for (uint32_t t = 0; t < bounds.size(); ++t)
                if (exact.Path(b).Overlaps(bounds[t])) exact.Test(b, t, found);
        exact.End(frame, found);
        if (pairs) *pairs = found;
        return found.size();
    }
};

using Reference = std::vector<std::vector<Pair>>; // sorted begun pairs of frames 1 to kCheckedFrames

const Reference& ReferenceOf(const Workload& w, int n) {
    static std::map<std::pair<const Workload*, int>, Reference> cache;
    Reference& ref = cache[{&w, n}];
    if (ref.empty()) {
        BruteLawn brute(w, n);
        for (int64_t f = 1; f <= kCheckedFrames; ++f) {
            std::vector<Pair> pairs;
            brute.Frame(f, &pairs);
            std::sort(pairs.begin(), pairs.end());
            ref.push_back(std::move(pairs));
        }
    }
    return ref;
}

// A lawn of one kind, built and checked on first use and kept for the repetitions.
template <class Lawn> struct Checked {
    std::unique_ptr<Lawn> lawn;
    int64_t frame = 0;
    double setupSeconds = 0.0;
    double bytesPerVolume = 0.0;
    size_t checkedContacts = 0;
    std::string error;

    Checked(const Workload& w, int n) {
        const Reference& ref = ReferenceOf(w, n);
        const size_t heap = HeapInUse();
        const auto begin = std::chrono::steady_clock::now();
        lawn = std::make_unique<Lawn>(w, n);
        setupSeconds = Seconds(begin);
        bytesPerVolume = static_cast<double>(HeapInUse() - heap) / n;
        std::vector<Pair> pairs;
        for (frame = 1; frame <= kCheckedFrames; ++frame) {
            pairs.clear();
            lawn->Frame(frame, &pairs);
            std::sort(pairs.begin(), pairs.end());
            const auto& expected = ref[static_cast<size_t>(frame - 1)];
            checkedContacts += expected.size();
            if (pairs != expected && error.empty())
                error = "frame " + std::to_string(frame) + ": " + std::to_string(pairs.size()) +
                        " contacts began where the reference has " + std::to_string(expected.size());
        }
    }
};

template <class Lawn> Checked<Lawn>& LawnOf(const Workload& w, int n) {
    static std::map<std::pair<const Workload*, int>, std::unique_ptr<Checked<Lawn>>> lawns;
    auto& slot = lawns[{&w, n}];
    if (!slot) slot = std::make_unique<Checked<Lawn>>(w, n);
    return *slot;
}

template <class Lawn> void Run(benchmark::State& state, const Workload& w) {
    auto& checked = LawnOf<Lawn>(w, static_cast<int>(state.range(0)));
    if (!checked.error.empty()) {
        state.SkipWithError(checked.error.c_str());
        return;
    }
    size_t found = 0;
    for (auto _ : state) {
        found += checked.lawn->Frame(checked.frame++, nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["found/frame"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["checked"] = static_cast<double>(checked.checkedContacts);
    state.counters["setup_s"] = checked.setupSeconds;
    state.counters["bytes/volume"] = checked.bytesPerVolume;
}

void BM_LawnEngine(benchmark::State& s) {
    Run<EngineLawn>(s, Lawn());
}
void BM_LawnBullet(benchmark::State& s) {
    Run<BulletLawn>(s, Lawn());
}
void BM_LawnGrid(benchmark::State& s) {
    Run<GridLawn>(s, Lawn());
}
void BM_SpreadEngine(benchmark::State& s) {
    Run<EngineLawn>(s, Spread());
}
void BM_SpreadBullet(benchmark::State& s) {
    Run<BulletLawn>(s, Spread());
}
void BM_SpreadGrid(benchmark::State& s) {
    Run<GridLawn>(s, Spread());
}

} // namespace

#define CONTACT_SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_LawnEngine) CONTACT_SIZES;
BENCHMARK(BM_LawnBullet) CONTACT_SIZES;
BENCHMARK(BM_LawnGrid) CONTACT_SIZES;
BENCHMARK(BM_SpreadEngine) CONTACT_SIZES;
BENCHMARK(BM_SpreadBullet) CONTACT_SIZES;
BENCHMARK(BM_SpreadGrid) CONTACT_SIZES;
