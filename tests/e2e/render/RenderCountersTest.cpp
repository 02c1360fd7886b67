// The renderer's counters on the real scene: the grass is drawn instanced, so a lawn thirty times
// larger costs more instances but not one more draw call.
#include "tests/e2e/render/GameRenderFixture.h"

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
        view.reset();
        sim.reset(); // one game at a time: the game's managers are single instances
        StartGame(area);
        if (HasFatalFailure()) return {};
        Do(line);
        Draw();
        FrameCounters c;
        c.stats = view->renderer().stats();
        if (eng::Camera* cam = eng::CameraRegistry::Main(scene())) c.camera = cam->transform().position();
        return c;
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

} // namespace
} // namespace render::test
