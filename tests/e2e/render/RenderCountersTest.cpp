// The renderer's counters on the real scene: the grass is drawn instanced and culled by cells, so
// a lawn thirty or three hundred times larger costs no more draw calls, triangles or uploads than
// what the camera sees.
#include "game/lawn/GrassCtr.h"
#include "game/run/GrassManager.h"
#include "tests/e2e/render/GameRenderFixture.h"

#include <cstdio>

namespace render::test {
namespace {

struct FrameCounters {
    eng::RenderStats stats;
    eng::Vec3 camera{0.0f};
};

class RenderCounters : public GameRender {
protected:
    /// Plays `line` on a fresh game with `area` as its lawn and returns the next frame's counters.
    FrameCounters Measure(eng::Vec2 area, const std::string& line) {
        StartGame(area); // ends the last one first: the game's managers are single instances
        if (HasFatalFailure()) return {};
        Do(line);
        Draw();
        FrameCounters c;
        c.stats = view->renderer().stats();
        if (eng::Camera* cam = eng::CameraRegistry::Main(scene())) c.camera = cam->transform().position();
        return c;
    }

    /// Tufts whose model is hidden: cut, so not drawn.
    int CutTufts() {
        int cut = 0;
        for (eng::Transform* t : game::GrassManager::Instance()->transform().children())
            if (auto* g = t->object().GetComponent<game::GrassCtr>();
                g && g->model && !g->model->activeSelf())
                ++cut;
        return cut;
    }
};

TEST_F(RenderCounters, DrawCallsStayTheSameWhenTheLawnGrowsThirtyfold) {
    // At the start (before the first cut, so no effect or label differs) and out on the field in
    // the first lane, which runs the same way on both lawns (the larger one's ends lie further).
    // Measured: the same draw calls on both lawns and one grass batch, with 3,200 instances on the
    // small lawn against 99,856 on the large one at the start (every standing tuft is uploaded).
    for (const char* line : {"frames 1", "run 5"}) {
        SCOPED_TRACE(line);
        const FrameCounters small = Measure({10, 20}, line); // 40 × 80 = 3,200 tufts
        if (HasFatalFailure()) return;
        const FrameCounters large = Measure({79, 79}, line); // 316 × 316 = 99,856 tufts
        if (HasFatalFailure()) return;
        // The same place on both lawns: the mower starts and drives the same way, the camera follows.
        EXPECT_NEAR(glm::distance(small.camera, large.camera), 0.0f, 1e-3f);
        EXPECT_EQ(small.stats.drawCalls, large.stats.drawCalls);
        EXPECT_EQ(small.stats.instanceBatches, large.stats.instanceBatches);
        EXPECT_GT(small.stats.instances, 0);
        EXPECT_GT(large.stats.instances, small.stats.instances);
    }
}

struct LawnCase {
    const char* name;
    eng::Vec2 area;
    int tufts;
};

class RenderCostByLawn : public RenderCounters, public ::testing::WithParamInterface<LawnCase> {};

TEST_P(RenderCostByLawn, FollowsTheScreenNotTheLawn) {
    // Measured out on the field, cutting the first lane (triangles, tufts drawn, draw calls,
    // bytes sent in a frame after the first): 15,6xx-15,7xx, about 1,100, 95, a few KB on every
    // lawn from 3,200 to 1,000,000 tufts; the first frame sends every tuft once (80 bytes each).
    const LawnCase& c = GetParam();
    const FrameCounters defaultLawn = Measure({10, 20}, "run 5");
    if (HasFatalFailure()) return;
    const FrameCounters first = Measure(c.area, "run 5"); // cutting the first lane
    if (HasFatalFailure()) return;
    EXPECT_EQ(first.stats.instanceBytesUploaded, static_cast<std::int64_t>(first.stats.instances) * 80);
    ASSERT_NO_FATAL_FAILURE(Draw());
    const eng::RenderStats s = view->renderer().stats();
    EXPECT_EQ(s.instances + CutTufts(), c.tufts);
    EXPECT_LE(s.triangles, defaultLawn.stats.triangles * 3 / 2);
    EXPECT_LE(s.instancesDrawn, defaultLawn.stats.instancesDrawn * 3 / 2);
    EXPECT_LE(s.drawCalls, defaultLawn.stats.drawCalls * 3 / 2);
    // What a frame of cutting sends: the cells whose tufts were cut, never the lawn.
    EXPECT_LE(s.instanceBytesUploaded, 64 * 1024);
    std::printf("[ figures  ] %s: %lld triangles, %d tufts drawn of %d, %d draw calls, %lld bytes sent "
                "(%lld of them tufts; the first frame %lld)\n",
                c.name, static_cast<long long>(s.triangles), s.instancesDrawn, s.instances, s.drawCalls,
                static_cast<long long>(s.bytesUploaded), static_cast<long long>(s.instanceBytesUploaded),
                static_cast<long long>(first.stats.bytesUploaded));

    // A steady frame, before the mower reaches the field (nothing cut, nothing reset): the tufts
    // stay where the GPU has them, and at most the odd changed label is sent. The player knows
    // the moves already, so no hint's hand bobs (its eight pieces move every frame: 3.6 KB).
    for (const char* key : {"hintTap", "hintBuy", "hintUpgrade", "hintMerge"})
        testGame.store.SetInt(key, 1);
    const FrameCounters start = Measure(c.area, "frames 1");
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Draw());
    const eng::RenderStats& steady = view->renderer().stats();
    EXPECT_EQ(steady.instanceBytesUploaded, 0);
    EXPECT_LE(steady.bytesUploaded, 1024);
    EXPECT_EQ(steady.instancesDrawn, start.stats.instancesDrawn);
    std::printf("[ figures  ] %s, steady frame: %lld bytes sent\n", c.name,
                static_cast<long long>(steady.bytesUploaded));
}

INSTANTIATE_TEST_SUITE_P(Lawns, RenderCostByLawn,
                         ::testing::Values(LawnCase{"Tufts3200", {10, 20}, 3200},
                                           LawnCase{"Tufts100k", {79, 79}, 316 * 316},
                                           LawnCase{"Tufts1M", {250, 250}, 1000 * 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace render::test
