// The soft round shadows: under the mower on the ground, and under a part while it is carried.
#include "tests/e2e/render/GameRenderFixture.h"

#include <algorithm>

namespace render::test {
namespace {

using ShadowRender = GameRender;

TEST_F(ShadowRender, TheMowersShadowDarkensTheGroundAroundItAndLetsTheLawnShow) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("frames 10");
    ASSERT_NO_FATAL_FAILURE(Draw());
    // The mower's left edge: its body or its left wheels, whichever reach further.
    int left = ScreenBounds(Find("Mower/Body")).x0;
    for (const char* wheel : {"Mower/WheelFL", "Mower/WheelBL"})
        left = std::min(left, ScreenBounds(Find(wheel)).x0);
    const PixelBox shadow = ScreenBounds(Find("Mower/Shadow"));
    const int midY = (shadow.y0 + shadow.y1) / 2;
    // Left of the mower: beside it and near the shadow's rim, and the ground outside the shadow.
    const PixelBox nearBody{left - 14, midY - 4, left - 6, midY + 4};
    const PixelBox nearRim{shadow.x0 + 6, midY - 4, shadow.x0 + 14, midY + 4};
    const PixelBox outside{shadow.x0 - 30, midY - 4, shadow.x0 - 22, midY + 4};
    const Rgb inner = picture.Mean(nearBody), rim = picture.Mean(nearRim), ground = picture.Mean(outside);
    const auto brightness = [](const Rgb& c) { return c.r + c.g + c.b; };
    EXPECT_LT(brightness(rim), 0.97 * brightness(ground)) << rim << " vs " << ground;
    EXPECT_LT(brightness(inner), 0.97 * brightness(ground)) << inner << " vs " << ground;
    EXPECT_TRUE(inner.Greenish()) << "see-through: the lawn shows under it " << inner;
}

TEST_F(ShadowRender, ACarriedPartHasAShadowOnlyWhileCarried) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("money 100000");
    Do("buy");
    Do("frames 10");
    const eng::Object& shadow = Find("MainCamera/UI/WorkshopPanel/Slot_1/ItemHolder/Shadow");
    EXPECT_FALSE(shadow.activeInHierarchy()) << "at rest in the slot";
    Do("down 0.08 0.76");
    Do("frames 2");
    Do("move 0.3 0.7");
    Do("frames 10");
    EXPECT_TRUE(shadow.activeInHierarchy()) << "carried";
    ASSERT_NO_FATAL_FAILURE(Draw());
    const PixelBox drawn = ScreenBounds(shadow);
    ASSERT_FALSE(drawn.empty());
    const eng::Vec3 part = Project(Find("MainCamera/UI/WorkshopPanel/Slot_1/ItemHolder"));
    EXPECT_LT(0.5 * (drawn.y0 + drawn.y1), part.y) << "it lies under the part";
    Do("up 0.3 0.7");
    Do("frames 2");
    EXPECT_FALSE(shadow.activeInHierarchy()) << "released";
}

} // namespace
} // namespace render::test
