// Cost of one tween pass with many tweens running: 10,000 scale tweens (one per object), and a
// mix of every kind. The tweens last far longer than the run, so each pass is steady state;
// the time per iteration is the time per frame.
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLong = 1.0e6f; // seconds: nothing completes during a run

std::vector<eng::Object*> MakeObjects(eng::Runtime& rt, int n) {
    std::vector<eng::Object*> objects;
    objects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        objects.push_back(&rt.scene().Create("o"));
    return objects;
}

void BM_ScaleTweens(benchmark::State& state) {
    eng::Runtime rt;
    eng::TweenSystem tweens;
    tweens.Install(rt);
    for (eng::Object* o : MakeObjects(rt, static_cast<int>(state.range(0))))
        tweens.Scale(*o, 2.0f, kLong);
    tweens.Update(kFrame, kFrame); // first pass captures the start values
    for (auto _ : state)
        tweens.Update(kFrame, kFrame);
}
BENCHMARK(BM_ScaleTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Shakes are short by nature: each one starts the next when it ends, so the mix also measures
// tweens finishing and being made again (their pool slots are reused).
struct ShakeAgain {
    eng::TweenSystem* tweens;
    eng::Object* object;
    void operator()() const {
        tweens->ShakePosition(*object, 0.5f, eng::Vec3(1, 0, 1), 10, 90.0f).OnComplete(*this);
    }
};

void BM_MixedTweens(benchmark::State& state) {
    eng::Runtime rt;
    eng::TweenSystem tweens;
    tweens.Install(rt);
    float value = 0.0f;
    const auto objects = MakeObjects(rt, static_cast<int>(state.range(0)));
    for (size_t i = 0; i < objects.size(); ++i) {
        eng::Object& o = *objects[i];
        switch (i % 6) {
        case 0:
            tweens.Scale(o, eng::Vec3(1, 2, 3), kLong).SetEase(eng::Ease::OutBack);
            break;
        case 1:
            tweens.LocalMove(o, eng::Vec3(5), kLong, true);
            break;
        case 2:
            tweens.LocalRotate(o, eng::Vec3(0, 180, 0), kLong);
            break;
        case 3:
            tweens.LocalJump(o, eng::Vec3(1, 0, 1), 3.0f, 2, kLong);
            break;
        case 4:
            tweens.ShakePosition(o, 1000.0f, eng::Vec3(1, 0, 1), 10, 90.0f);
            break;
        default:
            tweens.CreateSequence()
                .Append(tweens.Scale(o, 0.5f, kLong))
                .Join(tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, kLong));
            break;
        }
    }
    tweens.Update(kFrame, kFrame);
    for (auto _ : state)
        tweens.Update(kFrame, kFrame);
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_MixedTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
