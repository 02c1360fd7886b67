// Contact detection per frame: 8 blades sweeping over a lawn of N grass tufts, through our physics
// world, through Bullet's btDbvtBroadphase and through a naive all-pairs loop, on the same motion.
//
// Bullet set-up: the tufts are created as static proxies (filter group StaticFilter) in random
// order with m_deferedcollide on (inserting a regular grid in order, each insert querying the tree,
// took over five minutes at a million), the dynamic tree is rebuilt with optimizeTopDown(), two
// calculateOverlappingPairs rounds move the tufts into Bullet's fixed tree, then the fixed tree is
// rebuilt once with optimizeTopDown(), its incremental optimisation is switched off (m_fixedleft = 0)
// and deferred collision goes back to Bullet's default. That gives Bullet its best static tree at once
// instead of the thousands of frames of optimizeIncremental it would otherwise need to settle at a million
// proxies. New pairs are counted through the pair cache's ghost callback, which Bullet calls only for pairs
// it did not hold yet, the counterpart of our "begun" list. Bullet tests AABBs only; our figure includes the
// exact shape tests and the swept tests as well.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PosedShape.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <chrono>
#include <cmath>
#include <malloc.h>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

using namespace eng;

namespace {

constexpr int kBlades = 8;
// Blades meet the tufts only. The two mowers' blades cut into each other once a revolution; those
// contacts are not part of the workload, so no side looks for them (our world through contact
// layers, Bullet through its filter masks, the naive loop by testing blades against tufts alone).
constexpr uint32_t kTuftLayer = 0;
constexpr uint32_t kBladeLayer = 1;
const Box kTuft{Vec3(0.0f), Vec3(0.3f)};
const Box kBlade{Vec3(0.0f), Vec3(0.6f, 0.1f, 0.2f)};

// Heap in use, including the large blocks malloc maps on their own.
size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Tufts on a square grid one unit apart, centred on the origin.
template <class F> void ForEachTuft(int n, F&& fn) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i % side - side / 2);
        const float z = static_cast<float>(i / side - side / 2);
        fn(i, Vec3(x, 0.0f, z));
    }
}

// The mower drives back and forth over the middle of the lawn while its blades spin around it.
Mat4 ComputeBladeAt(int64_t frame, int blade) {
    const float period = 400.0f;
    const float phase = std::fmod(static_cast<float>(frame), period) / period;
    const float z = (phase < 0.5f ? phase * 4.0f - 1.0f : 3.0f - phase * 4.0f) * 15.0f;
    const float angle = static_cast<float>(frame) * 6.0f + static_cast<float>(blade) * (360.0f / kBlades);
    const Quat turn = QuatFromEuler(Vec3(0.0f, angle, 0.0f));
    const Vec3 centre(static_cast<float>(blade / 4) * 3.0f - 1.5f, 0.0f, z);
    return ComposeTRS(centre + turn * Vec3(1.2f, 0.0f, 0.0f), turn, Vec3(1.0f));
}

// The motion repeats every 1200 frames (400 for the drive, 60 for a turn); it is computed once so
// that no implementation pays for the trigonometry of the script.
const Mat4& BladeAt(int64_t frame, int blade) {
    constexpr int kCycle = 1200;
    static const std::vector<Mat4> table = [] {
        std::vector<Mat4> t;
        for (int f = 0; f < kCycle; ++f)
            for (int b = 0; b < kBlades; ++b)
                t.push_back(ComputeBladeAt(f, b));
        return t;
    }();
    return table[static_cast<size_t>(frame % kCycle) * kBlades + static_cast<size_t>(blade)];
}

struct EngineLawn {
    PhysicsWorld world;
    std::vector<VolumeId> blades;
    std::vector<Contact> begun;
    int64_t frame = 0;
    double setupSeconds = 0.0;
    double bytesPerVolume = 0.0;

    explicit EngineLawn(int n) {
        const auto start = std::chrono::steady_clock::now();
        const size_t heap = HeapInUse();
        ForEachTuft(n, [&](int i, Vec3 p) {
            world.Add(kTuft, ComposeTRS(p, IdentityQuat(), Vec3(1)), i, true, kTuftLayer, 1u << kBladeLayer);
        });
        for (int b = 0; b < kBlades; ++b)
            blades.push_back(
                world.Add(kBlade, BladeAt(0, b), 1u << 31 | b, true, kBladeLayer, 1u << kTuftLayer));
        world.Step(begun);
        bytesPerVolume = static_cast<double>(HeapInUse() - heap) / n;
        setupSeconds = Seconds(start);
    }
    size_t Frame() {
        ++frame;
        for (int b = 0; b < kBlades; ++b)
            world.SetWorld(blades[b], BladeAt(frame, b));
        world.Step(begun);
        return begun.size();
    }
};

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

struct NewPairCounter : btOverlappingPairCallback {
    size_t added = 0;
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override {
        ++added;
        return nullptr;
    }
    void* removeOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*, btDispatcher*) override {
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

struct BulletLawn {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btHashedOverlappingPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    NewPairCounter counter;
    std::vector<btBroadphaseProxy*> statics;
    std::vector<btBroadphaseProxy*> blades;
    std::vector<Aabb> previous;
    int64_t frame = 0;
    double setupSeconds = 0.0;
    double bytesPerVolume = 0.0;

    explicit BulletLawn(int n) {
        const auto start = std::chrono::steady_clock::now();
        const size_t heap = HeapInUse();
        // Inserted in random order with deferred pair finding, so that neither Bullet's
        // incremental insertion nor its per-insert queries degrade on a regular grid.
        broadphase.m_deferedcollide = true;
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
        std::vector<Vec3> positions(static_cast<size_t>(n));
        ForEachTuft(n, [&](int i, Vec3 p) { positions[static_cast<size_t>(i)] = p; });
        statics.reserve(static_cast<size_t>(n));
        for (int i : order) {
            const Aabb box =
                Pose(kTuft, ComposeTRS(positions[static_cast<size_t>(i)], IdentityQuat(), Vec3(1))).Bounds();
            statics.push_back(broadphase.createProxy(
                Bt(box.min), Bt(box.max), BOX_SHAPE_PROXYTYPE,
                reinterpret_cast<void*>(static_cast<intptr_t>(i)), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter, &dispatcher));
        }
        broadphase.m_sets[0].optimizeTopDown();
        for (int b = 0; b < kBlades; ++b) {
            const Aabb box = Pose(kBlade, BladeAt(0, b)).Bounds();
            previous.push_back(box);
            blades.push_back(broadphase.createProxy(Bt(box.min), Bt(box.max), BOX_SHAPE_PROXYTYPE, nullptr,
                                                    btBroadphaseProxy::DefaultFilter,
                                                    btBroadphaseProxy::StaticFilter, &dispatcher));
        }
        for (int round = 0; round < 2; ++round) {
            for (int b = 0; b < kBlades; ++b)
                Move(b);
            broadphase.calculateOverlappingPairs(&dispatcher);
        }
        broadphase.m_sets[1].optimizeTopDown();
        broadphase.m_fixedleft = 0;
        broadphase.m_deferedcollide = false;
        static_cast<btOverlappingPairCache&>(pairs).setInternalGhostPairCallback(&counter);
        bytesPerVolume = static_cast<double>(HeapInUse() - heap) / n;
        setupSeconds = Seconds(start);
    }
    // The same swept box our world uses: where the blade was and where it is now.
    void Move(int b) {
        Aabb now = Pose(kBlade, BladeAt(frame, b)).Bounds();
        Aabb swept = now;
        swept.Encapsulate(previous[b]);
        previous[b] = now;
        broadphase.setAabb(blades[b], Bt(swept.min), Bt(swept.max), &dispatcher);
    }
    size_t Frame() {
        ++frame;
        counter.added = 0;
        for (int b = 0; b < kBlades; ++b)
            Move(b);
        broadphase.calculateOverlappingPairs(&dispatcher);
        return counter.added;
    }
};

struct NaiveLawn {
    std::vector<Aabb> statics;
    std::vector<Aabb> previous;
    int64_t frame = 0;

    explicit NaiveLawn(int n) {
        statics.reserve(n);
        ForEachTuft(n, [&](int, Vec3 p) {
            statics.push_back(Pose(kTuft, ComposeTRS(p, IdentityQuat(), Vec3(1))).Bounds());
        });
        for (int b = 0; b < kBlades; ++b)
            previous.push_back(Pose(kBlade, BladeAt(0, b)).Bounds());
    }
    size_t Frame() {
        ++frame;
        size_t overlaps = 0;
        for (int b = 0; b < kBlades; ++b) {
            Aabb now = Pose(kBlade, BladeAt(frame, b)).Bounds();
            Aabb swept = now;
            swept.Encapsulate(previous[b]);
            previous[b] = now;
            for (const Aabb& s : statics)
                overlaps += swept.Overlaps(s) ? 1 : 0;
        }
        return overlaps;
    }
};

// One lawn of each kind per size, built on first use and kept for the repetitions.
template <class Lawn> Lawn& LawnOf(int n) {
    static std::map<int, std::unique_ptr<Lawn>> lawns;
    auto& slot = lawns[n];
    if (!slot) slot = std::make_unique<Lawn>(n);
    return *slot;
}

template <class Lawn> void Run(benchmark::State& state, Lawn& lawn) {
    size_t found = 0;
    for (auto _ : state) {
        found += lawn.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["found/frame"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}

void BM_ContactsEngine(benchmark::State& state) {
    auto& lawn = LawnOf<EngineLawn>(static_cast<int>(state.range(0)));
    Run(state, lawn);
    state.counters["setup_s"] = lawn.setupSeconds;
    state.counters["bytes/volume"] = lawn.bytesPerVolume;
}

void BM_ContactsBullet(benchmark::State& state) {
    auto& lawn = LawnOf<BulletLawn>(static_cast<int>(state.range(0)));
    Run(state, lawn);
    state.counters["setup_s"] = lawn.setupSeconds;
    state.counters["bytes/volume"] = lawn.bytesPerVolume;
}

void BM_ContactsNaive(benchmark::State& state) {
    auto& lawn = LawnOf<NaiveLawn>(static_cast<int>(state.range(0)));
    Run(state, lawn);
}

} // namespace

BENCHMARK(BM_ContactsEngine)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactsBullet)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactsNaive)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
