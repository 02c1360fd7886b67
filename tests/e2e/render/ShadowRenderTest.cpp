// The soft round shadows: under the mower on the ground, and under a part while it is carried.
#include "tests/e2e/render/GameRenderFixture.h"

#include <algorithm>
#include <string>

namespace render::test {
namespace {

using ShadowRender = GameRender;

TEST_F(ShadowRender, TheMowersShadowDarkensTheGroundAroundItSoftlyAndLetsTheLawnShow) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("frames 10");
    ASSERT_NO_FATAL_FAILURE(Draw());
    // The mower's right edge: its body or its right wheels, whichever reach further (the levels
    // strip stands on the left).
    int right = ScreenBounds(Find("Mower/Body")).x1;
    for (const char* wheel : {"Mower/WheelFR", "Mower/WheelBR"})
        right = std::max(right, ScreenBounds(Find(wheel)).x1);
    const PixelBox shadow = ScreenBounds(Find("Mower/Shadow"));
    const int midY = (shadow.y0 + shadow.y1) / 2;
    // Right of the mower: beside it, half way out to the shadow's rim, at the rim, and the ground
    // outside the shadow.
    const int halfWay = (right + shadow.x1) / 2;
    const PixelBox nearBody{right + 6, midY - 4, right + 14, midY + 4};
    const PixelBox between{halfWay - 4, midY - 4, halfWay + 4, midY + 4};
    const PixelBox atRim{shadow.x1 - 6, midY - 4, shadow.x1 - 1, midY + 4};
    const PixelBox outside{shadow.x1 + 22, midY - 4, shadow.x1 + 30, midY + 4};
    const Rgb inner = picture.Mean(nearBody), middle = picture.Mean(between), rim = picture.Mean(atRim),
              ground = picture.Mean(outside);
    const auto brightness = [](const Rgb& c) { return c.r + c.g + c.b; };
    EXPECT_LT(brightness(inner), 0.8 * brightness(ground)) << "plainly dark: " << inner << " vs " << ground;
    EXPECT_LT(brightness(inner), brightness(middle)) << "lighter outwards: " << inner << " vs " << middle;
    EXPECT_LT(brightness(middle), 0.97 * brightness(ground)) << middle << " vs " << ground;
    EXPECT_GT(brightness(rim), 0.93 * brightness(ground))
        << "no edge at the rim: " << rim << " vs " << ground;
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

TEST_F(ShadowRender, ACarriedPartsShadowShowsBesideItOverTheWorkshopAndOverTheLawn) {
    struct Place {
        const char* name;
        const char* move; ///< where the finger goes, as fractions of the screen from the top left
        bool lawn;
    };
    const Place places[] = {{"over the workshop panel", "move 0.35 0.72", false},
                            {"over the lawn", "move 0.8 0.5", true}};
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("money 100000");
    Do("buy");
    Do("frames 10");
    const char* holderPath = "MainCamera/UI/WorkshopPanel/Slot_1/ItemHolder";
    const auto brightness = [](const Rgb& c) { return c.r + c.g + c.b; };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        Do("down 0.08 0.76");
        Do("frames 2");
        Do(place.move);
        Do("frames 20");
        ASSERT_NO_FATAL_FAILURE(Draw());
        // Right of the part, half way down it: the shadow falls to the lower right.
        PixelBox part = ScreenBounds(Find((std::string(holderPath) + "/Art").c_str()));
        if (place.lawn) part = ScreenBounds(Find((std::string(holderPath) + "/Model3D").c_str()));
        ASSERT_FALSE(part.empty());
        const int y = (part.y0 + part.y1) / 2 - (part.y1 - part.y0) / 6;
        const PixelBox beside{part.x1 + 3, y - 3, part.x1 + 9, y + 3};
        const Rgb shaded = picture.Mean(beside);
        Do("cancel");
        Do("frames 30");
        ASSERT_NO_FATAL_FAILURE(Draw());
        const Rgb bare = picture.Mean(beside);
        EXPECT_LT(brightness(shaded), 0.85 * brightness(bare)) << shaded << " vs " << bare;
        if (place.lawn) {
            EXPECT_TRUE(shaded.Greenish()) << "the lawn shows through: " << shaded;
        }
    }
}

} // namespace
} // namespace render::test
