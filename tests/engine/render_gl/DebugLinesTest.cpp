// The debug shapes as the GL renderer draws them: lines over everything the camera drew (a box
// in front of them does not hide them), in their own colour; labels as world text.
#include "engine/render/draw/DebugDraw.h"
#include "GlTestFixture.h"

namespace eng::test {
namespace {

class DebugLinesTest : public GlTest {
protected:
    // Whether a pixel of column `x` within a row or two of the middle has `colour`: a one-pixel
    // line through the picture's middle lands on either row.
    bool LineAt(int x, const Rgba& colour) const {
        for (int y = height / 2 - 2; y <= height / 2 + 1; ++y)
            if (Near(At(x, y), colour, 40)) return true;
        return false;
    }
};

TEST_F(DebugLinesTest, LinesAreDrawnOverTheSceneInTheirColourAndLabelsAsWorldText) {
    AddCamera(Vec3(0.0f, 0.0f, -10.0f), Color(0.0f, 0.0f, 0.0f, 1.0f));
    AddMesh(Box(Vec3(4.0f)), MakeMaterial("unlit", Color(0.5f, 0.5f, 0.5f, 1.0f)), Vec3(0.0f));
    DebugDraw debug;
    // Behind the box, across the whole picture.
    debug.AddLine(Vec3(-30.0f, 0.0f, 5.0f), Vec3(30.0f, 0.0f, 5.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    renderer.SetDebugDraw(&debug);
    Draw();
    const Rgba red{255, 0, 0, 255};
    EXPECT_TRUE(LineAt(width / 2, red)) << "over the box";
    EXPECT_TRUE(LineAt(4, red)) << "over the clear colour";
    EXPECT_FALSE(Near(At(width / 2, 10), red, 40));

    const int before = CountDiffering(0, 0, width, height / 4, {0, 0, 0, 255});
    debug.AddLabel(Vec3(0.0f, 3.2f, 0.0f), "TURN", Color(1.0f, 1.0f, 0.0f, 1.0f), 1.0f);
    Draw();
    ASSERT_TRUE(renderer.textReady());
    EXPECT_GT(CountDiffering(0, 0, width, height / 4, {0, 0, 0, 255}), before + 20);

    // Let go of: nothing is drawn over the scene any more.
    renderer.SetDebugDraw(nullptr);
    Draw();
    EXPECT_FALSE(LineAt(4, red));
}

} // namespace
} // namespace eng::test
