// Cost of one rendered frame of the real game off-screen (540 × 1170, GLES 3 through Mesa's
// surfaceless EGL; llvmpipe where there is no GPU): the designer's scene as it starts (3,200
// tufts), and the same scene on lawns of about 100,000 and 1,000,000 tufts. The counters are the
// last frame's: draw calls, triangles, tufts drawn (after culling) and bytes sent to the GPU. Each iteration
// renders one frame and waits for it to finish; the game's own frame between renders is not timed. CPU time
// is the whole process's, so a software renderer's worker threads count.
#include "apps/common/GameView.h"
#include "engine/platform/headless/OffscreenContext.h"
#include "tests/support/TestGame.h"

#include <benchmark/benchmark.h>
#include <optional>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1170;

void RenderFrames(benchmark::State& state, std::optional<eng::Vec2> lawnArea) {
    eng::OffscreenContext context; // first: outlives the renderer's GL objects
    if (!context.Create(kWidth, kHeight)) {
        state.SkipWithError(("no off-screen GL context: " + context.error()).c_str());
        return;
    }
    mf::test::TestGame testGame;
    game::SessionOptions options = testGame.Options();
    options.lawnArea = lawnArea;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    testGame.StartSession(options);
    game::GameView view(testGame.sim->session());
    if (!view.Init()) {
        state.SkipWithError(("renderer: " + view.error()).c_str());
        return;
    }
    testGame.Do("run 5"); // out on the field, cutting
    view.Render(context); // first frame uploads meshes and atlases
    context.Present();

    for (auto _ : state) {
        state.PauseTiming();
        testGame.sim->session().Frame();
        state.ResumeTiming();
        view.Render(context);
        context.Present();
    }
    const eng::RenderStats& s = view.renderer().stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["grassDrawn"] = s.instancesDrawn;
    state.counters["grassTufts"] = s.instances;
    state.counters["bytesUploaded"] = static_cast<double>(s.bytesUploaded);
    state.counters["tuftBytesUploaded"] = static_cast<double>(s.instanceBytesUploaded);
    state.counters["renderCpuMs"] = s.cpuMilliseconds; // last frame, inside Render only
}

void BM_RenderDefaultScene(benchmark::State& state) {
    RenderFrames(state, std::nullopt);
}
BENCHMARK(BM_RenderDefaultScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_RenderLawn100k(benchmark::State& state) {
    RenderFrames(state, eng::Vec2(79.0f, 79.0f));
}
BENCHMARK(BM_RenderLawn100k)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_RenderLawn1M(benchmark::State& state) {
    RenderFrames(state, eng::Vec2(250.0f, 250.0f));
}
BENCHMARK(BM_RenderLawn1M)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
