// The scene's costs at the scale of a large lawn: creating objects with behaviours, and one
// frame over many updating behaviours.
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : eng::Behaviour {
    float angle = 0.0f;
    // Adds 90 per second of scene time, so a deltaTime of 1/60 adds 1.5. The work is kept this
    // small so that the frame figure shows mainly the cost of reaching each behaviour.
    void Update() override { angle += time().deltaTime * 90.0f; }
};

// Leaves Update alone, so it stands for behaviours that hold data and need no frame time.
struct Marker : eng::Behaviour {
    std::int32_t id = 0;
};

void BM_Create100kObjectsWithTwoBehaviours(benchmark::State& state) {
    for (auto _ : state) {
        eng::Runtime rt;
        for (int i = 0; i < 100000; ++i) {
            eng::Object& o = rt.scene().Create("tuft");
            o.AddComponent<Spinner>();
            o.AddComponent<Marker>();
        }
        benchmark::DoNotOptimize(rt.scene().objectCount());
        state.PauseTiming(); // tearing down is not part of the figure
        // The destructor runs by hand while the clock is paused. A live Runtime must then be put
        // back in the same storage, because the scope's end destroys `rt` again.
        rt.~Runtime();
        new (&rt) eng::Runtime();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Create100kObjectsWithTwoBehaviours)->Unit(benchmark::kMillisecond);

void BM_Frame100kUpdatingBehaviours(benchmark::State& state) {
    eng::Runtime rt;
    rt.SetFixedStep(1.0f / 60.0f);
    for (int i = 0; i < 100000; ++i) {
        eng::Object& o = rt.scene().Create("tuft");
        o.AddComponent<Spinner>();
        o.AddComponent<Marker>(); // does not update: dropped from the update list after one call
    }
    // One untimed frame uses up the single call each Marker gets, so the timed frames visit
    // Spinners only.
    rt.Frame(0.0f);
    for (auto _ : state)
        rt.Frame(0.0f);
    state.counters["updating"] = static_cast<double>(rt.scene().updatingCount());
}
BENCHMARK(BM_Frame100kUpdatingBehaviours)->Unit(benchmark::kMicrosecond);

void BM_CopyTemplateWithChild(benchmark::State& state) {
    struct Tuft : eng::Behaviour {
        eng::ObjectRef model;
        void Fields(eng::FieldVisitor& v) override { eng::Field(v, "model", model); }
    };
    eng::Runtime rt;
    rt.types().Register<Tuft>("Tuft");
    rt.types().Register<Marker>("Marker");
    eng::Object& tpl = rt.scene().Create("Tuft", &rt.scene().templateRoot().transform());
    eng::Object& model = rt.scene().Create("Model", &tpl.transform());
    // The reference points at the template's own child, so each copy involves a hierarchy and a
    // reference within it.
    tpl.AddComponent<Tuft>().model = model;
    model.AddComponent<Marker>();
    eng::Object& parent = rt.scene().Create("field");
    for (auto _ : state)
        benchmark::DoNotOptimize(&rt.scene().Instantiate(tpl, &parent.transform()));
    state.SetItemsProcessed(state.iterations());
}
// Copies stay in the scene under `parent`, two objects each, so the fixed count limits growth to
// 400,000 objects.
BENCHMARK(BM_CopyTemplateWithChild)->Iterations(200000)->Unit(benchmark::kMicrosecond);

} // namespace
