// The layout tool run from the designer's view on what the inspector shows: a slot clicked, U to
// the workshop that holds the slots, ] twice; each child's first child (a slot's frame) is drawn
// 1.25 × 1.25 times as wide as before, about its own middle, and the line says the scale.
#include "tests/e2e/render/DesignerRender.h"

namespace render::test {
namespace {

class LayoutToolRender : public DesignerRender {};

TEST_F(LayoutToolRender, TheScaleKeysGrowEachSlotsFrameOnScreen) {
    StartInDesignerView("fill-all 4\nrun 1");
    Draw();
    const char* const frame = "MainCamera/UI/WorkshopPanel/Slot_8/Frame";
    const PixelBox before = ScreenBounds(Find(frame));
    ASSERT_FALSE(before.empty());

    const eng::Object& workshop = Find("MainCamera/UI/WorkshopPanel");
    const eng::Vec3 slot = Project(Find("MainCamera/UI/WorkshopPanel/Slot_8"));
    designer->Pick(eng::Vec2(slot.x, slot.y));
    for (int up = 0; up < 4 && designer->picked() && designer->picked() != &workshop; ++up)
        designer->Key('U');
    ASSERT_EQ(designer->picked(), &workshop) << designer->status();
    ASSERT_TRUE(designer->Key(']'));
    ASSERT_TRUE(designer->Key(']'));
    EXPECT_EQ(designer->status(), "layout: the children's first children scaled to 1.56");
    Draw();
    Shot("LayoutScaledUp");

    const PixelBox after = ScreenBounds(Find(frame));
    const double wide = double(after.x1 - after.x0) / (before.x1 - before.x0);
    const double tall = double(after.y1 - after.y0) / (before.y1 - before.y0);
    EXPECT_NEAR(wide, 1.5625, 0.05) << before << " → " << after;
    EXPECT_NEAR(tall, 1.5625, 0.05) << before << " → " << after;
    EXPECT_NEAR((after.x0 + after.x1) / 2.0, (before.x0 + before.x1) / 2.0, 2.0) << "about its middle";
}

} // namespace
} // namespace render::test
