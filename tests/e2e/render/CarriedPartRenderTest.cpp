// The part under the finger as a player sees it while dragging: above everything else on screen.
#include "game/workshop/ItemPanelCtr.h"
#include "tests/e2e/render/GameRenderFixture.h"

#include <string>

namespace render::test {
namespace {

class CarriedPartRender : public GameRender {
protected:
    /// A script line aiming the finger at screen pixel (x, y up), as fractions of the screen.
    static std::string At(const char* verb, double x, double y) {
        return std::string(verb) + " " + std::to_string(x / kWidth) + " " + std::to_string(1.0 - y / kHeight);
    }
    static eng::Vec3 Centre(const PixelBox& b) {
        return eng::Vec3(0.5f * static_cast<float>(b.x0 + b.x1), 0.5f * static_cast<float>(b.y0 + b.y1),
                         0.0f);
    }
};

TEST_F(CarriedPartRender, APartDraggedOverTheBuyButtonIsDrawnOnTopOfIt) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Do("money 100000");
    Do("buy");
    Do("frames 20");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const eng::Vec3 slot = Centre(ScreenBounds(Find("MainCamera/UI/WorkshopPanel/Slot_1/Frame")));
    const PixelBox button = ScreenBounds(Find("HUD/BuyButton"));
    // The finger stops a lift below the button's middle, so the carried part rides over it.
    const eng::Vec3 target =
        Centre(button) - eng::Vec3(0.0f, game::ItemPanelCtr::kFingerLift * kHeight, 0.0f);
    auto carryOverTheButton = [&] {
        Do(At("down", slot.x, slot.y));
        Do("frames 2");
        constexpr int kSteps = 10;
        for (int i = 1; i <= kSteps; ++i) {
            const eng::Vec3 p = slot + (target - slot) * (static_cast<float>(i) / kSteps);
            Do(At("move", p.x, p.y));
            Do("frames 2");
        }
        Do("frames 20");
    };
    carryOverTheButton();
    ASSERT_NO_FATAL_FAILURE(Draw());
    const eng::Object& art = Find("MainCamera/UI/WorkshopPanel/Slot_1/ItemHolder/Art");
    const eng::Vec3 part = Centre(ScreenBounds(art));
    ASSERT_GT(part.x, button.x0);
    ASSERT_LT(part.x, button.x1);
    ASSERT_GT(part.y, button.y0);
    ASSERT_LT(part.y, button.y1) << "the part is carried over the button";
    const Rgb carried = picture.Mean(Around(part, 4));
    EXPECT_FALSE(Find("HUD/Hint/Hand").activeInHierarchy()) << "no hint hand across the carried part";

    // The same pixels with the part back home: the button's face.
    Do("cancel");
    Do("frames 20");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const Rgb face = picture.Mean(Around(part, 4));
    EXPECT_TRUE(Find("HUD/Hint/Hand").activeInHierarchy()) << "the hint is back after the release";
    EXPECT_GT(carried.DistanceTo(face), 40.0) << "the part, not the button: " << carried << " vs " << face;

    // Carried again, for the picture.
    carryOverTheButton();
    ASSERT_NO_FATAL_FAILURE(Draw());
    EXPECT_LT(picture.Mean(Around(part, 4)).DistanceTo(carried), 10.0);
}

} // namespace
} // namespace render::test
